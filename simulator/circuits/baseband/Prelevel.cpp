/*
 * Solves the levelling loop in closed form instead of stepping it through time. The reference DAC
 * and the detector's curve give the amplitude the loop would settle at, which is then limited to
 * what the RF input can supply. The test points are worked out from that same amplitude, so they
 * agree with each other.
 */
#include "simulator/circuits/baseband/Prelevel.h"

#include <algorithm>
#include <cmath>

namespace sim {

Prelevel::Prelevel(Backplane& backplane, const BasebandLatches& latches, const SignalSource& input)
    : m_backplane{backplane},
      m_referenceDac{latches.prelevelDac},
      m_bandSelect{backplane.latch("RF: RF_BAND_SEL")},
      m_input{input},
      m_detectorGain{1.0 + backplane.error("prelevel_detector_gain")}
{
    backplane.addPoint("BB: ABUS_LO_AMP2_VCC", 4.6 - backplane.drift(0.16));
    backplane.addPoint("BB: ABUS_PRE_LEVEL_REF", [this] { return referenceVolts(); });
    backplane.addPoint("BB: ABUS_LO_MOD_DRIVE", [this] { return driveVolts(); });
    backplane.addPoint("BB: ABUS_LO_DET", [this] { return (0.356 + m_backplane.drift(0.1)) * loAmplitude(); });
    // While the loop holds, this equals the reference. When the LO is too weak it stays above it,
    // and with no LO it rests at the idle voltage.
    backplane.addPoint("BB: ABUS_PRE_LEVEL_DET",
                       [this] { return idleDetectorVolts() - detectorVoltsPerAmplitude() * loAmplitude(); });
}

bool Prelevel::inPath() const
{
    return (m_bandSelect.value() & 0x4) != 0;
}

double Prelevel::loHz() const
{
    const double hz = m_backplane.frequencyHz();
    // An output of 100 MHz gives 1.1 GHz here, while 250 MHz itself is not shifted.
    return hz < 250e6 ? hz + 1e9 : hz;
}

double Prelevel::loAmplitude() const
{
    // This is the detector's falling line solved for amplitude. At 1 GHz, without drift or gain
    // error, code 32768 is 0.6 V, and (0.976 - 0.6) / 0.611 is about 0.62.
    const double wanted = (idleDetectorVolts() - referenceVolts()) / detectorVoltsPerAmplitude();
    return std::clamp(wanted, 0.0, availableAmplitude());
}

double Prelevel::referenceVolts() const
{
    return (1.2 - m_backplane.drift(0.014)) * m_referenceDac.code() / 65536.0;
}

double Prelevel::idleDetectorVolts() const
{
    return 0.976 - m_backplane.drift(0.09);
}

/// The coupler falls off below 500 MHz, the diode above 5 GHz.
double Prelevel::detectorVoltsPerAmplitude() const
{
    const double ghz = loHz() / 1e9;
    return m_detectorGain * 0.68 * ghz / std::hypot(ghz, 0.48) / std::sqrt(1.0 + std::pow(ghz / 5.2, 3));
}

/// With the attenuator wide open. The amplifier ahead of it is driven into compression.
double Prelevel::availableAmplitude() const
{
    const double input = inPath() ? std::sqrt(totalMilliwatts(m_input.output())) : 0.0;
    // The tanh flattens the response: 0.1 mW already gives 74% of the limit and 1 mW over 99%.
    return (1.3 - m_backplane.drift(0.26)) * std::tanh(3.0 * input);
}

/// The integrator goes to its negative rail when the reference asks for less than no LO.
double Prelevel::driveVolts() const
{
    if (referenceVolts() >= idleDetectorVolts()) {
        return -4.7;
    }
    const double available = availableAmplitude();
    // The drive runs from 1 V at no LO to 4 V with the attenuator wide open, before drift. Without
    // any input the loop opens fully, and the test also avoids dividing by zero.
    return 1.0 - m_backplane.drift(0.2) + 3.0 * (available > 0.0 ? loAmplitude() / available : 1.0);
}

} // namespace sim
