/*
 * Works out the level loop at rest each time a reading or the output is asked for. The level DAC
 * and the AM make a reference in dBm, the integrator adds its part to form the demand, the
 * modulators turn that into a gain, and the limiter takes off any excess. The only state kept here
 * is the held integrator voltage, which has to be captured before a gate closes; the rest follows
 * from the latches, the input and the backplane.
 */
#include "simulator/circuits/microwave/MwLevelLoop.h"

#include <algorithm>

namespace sim {
namespace {

// One volt of the integrator moves the demand by 0.681 * 13 = 8.853 dB.
constexpr double kDbPerIntegratorVolt = 0.681 * MwModulators::kDbPerOffsetVolt;
// Lower than the nominal rail of 11 V, so that an integrator stuck at its rail reads as
// unlevelled.
constexpr double kUnlevelledVolts = 10.0;
constexpr uint32_t kUnlevelledHigh = 0x20;
constexpr uint32_t kUnlevelledLow = 0x40;

} // namespace

MwLevelLoop::MwLevelLoop(Backplane& backplane, const SignalSource& input, OutputLatches& mainBoard,
                         const MwLevelLatches& latches, const Modulation& modulation)
    : m_backplane{backplane},
      m_input{input},
      m_mainBoard{mainBoard},
      m_latches{latches},
      m_modulation{modulation},
      m_modulators{backplane, mainBoard, latches},
      m_detectors{backplane, latches}
{
    // These four latches decide whether the integrator runs, holds or is blanked. The voltage is
    // taken while the old state still applies: a running loop leaves its balance behind, a held
    // one its own value, and a blanked one 0 V.
    for (Latch* gate : {&latches.notBlanked, &latches.notHeld, &latches.holdMux, &mainBoard.pulseMux}) {
        gate->changing.subscribe([this] { m_heldVolts = integratorVolts(); });
    }
    // The sum is not clamped here but when it is read. While the loop integrates the drift has no
    // effect, as the next gate change overwrites it. Ten seconds of hold add 20 mV, or about 0.18
    // dB.
    backplane.elapsed.subscribe([this](double seconds) {
        // The leakage charges a smaller capacitor while the loop is sped up.
        m_heldVolts += (m_latches.notSpedUp.isSet() ? 0.002 : 0.01) * seconds;
    });
    backplane.rfSwitched.subscribe([this] { m_latches.rfOn.write(m_backplane.rfOn()); });
    addPoints(backplane);
}

void MwLevelLoop::addPoints(Backplane& backplane)
{
    using Band = MwDetectors::Band;
    const double voltsPerDb = 0.06 * backplane.ptat();

    // The reference and the detector level have opposite signs, so they cancel when the loop is
    // level: at 10 dBm they are -0.6 V and +0.6 V, each times ptat().
    backplane.addPoint("MW: AM", [this] { return -0.137 * m_backplane.ptat() * amDb(); });
    backplane.addPoint("MW: ALC_REF", [=, this] { return -voltsPerDb * referenceDbm(); });
    backplane.addPoint("MW: DET_LVL", [=, this] { return voltsPerDb * m_detectors.loggedDbm(milliwatts()); });
    backplane.addPoint("MW: LOBx10", [this] { return m_detectors.volts(Band::Low, milliwatts()); });
    backplane.addPoint("MW: HIBx10", [this] { return m_detectors.volts(Band::High, milliwatts()); });
    // The limiter needs the level ahead of its own action. The limited level never exceeds the
    // limit, so with it this point would stay at its idle voltage.
    backplane.addPoint("MW: POWER_LIMIT", [this] { return m_detectors.limiterVolts(unlimitedMilliwatts()); });

    backplane.addPoint("RF: ALC_MOD_I", [this] { return m_modulators.lowBandMilliamps(demandDbm()); });
    backplane.addPoint("MW: LBMOD_LVL", [this] { return m_modulators.lowBandDriveVolts(demandDbm()); });
    backplane.addPoint("MW: MOD_CURRENT", [this] { return m_modulators.highBandMilliamps(demandDbm()); });
    backplane.addPoint("MW: MOD_LVL", [this] { return m_modulators.highBandDriveVolts(demandDbm()); });

    backplane.addPoint("MW: FET_DRIVE", [this] { return integrating() ? 0.0 : -7.5; });
    backplane.addPoint("MW: INT_OUT", [this] { return integratorVolts(); });
    backplane.addStatus("MW: INT_CONDITION", [this] {
        const double volts = integratorVolts();
        return (volts > kUnlevelledVolts ? kUnlevelledHigh : 0) | (volts < -kUnlevelledVolts ? kUnlevelledLow : 0);
    });
}

Spectrum MwLevelLoop::output() const
{
    // The limit applies to the total power of the tones, and one gain then scales them all, so
    // their ratios stay as they were.
    const Spectrum input = m_input.output();
    const double gain = m_modulators.gain(demandDbm());
    return amplified(input, gain * fromDb(-m_detectors.limitingDb(gain * totalMilliwatts(input))));
}

double MwLevelLoop::amDb() const
{
    return m_latches.amDisabled.isSet() ? 0.0 : m_modulation.amDb();
}

// Reverses the code that MwAttenuator writes. At -7 dBm it takes two steps of 5 dB and leaves 3
// dBm to the loop: code 33000, which gives (33000 - 30000) / 1000 = 3 here.
double MwLevelLoop::referenceDbm() const
{
    return (m_latches.levelDac.code() - kLevelCodeAtZeroDbm) / kLevelCodesPerDb + amDb();
}

/// An open loop's integrator still runs, but does not reach the modulators.
double MwLevelLoop::demandDbm(double integrator) const
{
    return referenceDbm() + (m_latches.openLoop.isSet() ? 0.0 : kDbPerIntegratorVolt * integrator);
}

double MwLevelLoop::limited(double milliwatts) const
{
    return milliwatts * fromDb(-m_detectors.limitingDb(milliwatts));
}

double MwLevelLoop::unlimitedMilliwatts() const
{
    return totalMilliwatts(m_input.output()) * m_modulators.gain(demandDbm());
}

bool MwLevelLoop::integrating() const
{
    // Only mux code 1 ties the hold to the pulse; with other codes the integrator runs on through
    // a pulse's off time.
    const bool betweenPulses = m_latches.holdMux.value() == 1 && !m_mainBoard.pulseMux.isSet();
    return m_latches.notBlanked.isSet() && m_latches.notHeld.isSet() && !betweenPulses;
}

// Blanking comes first and gives 0 V even when the loop is held as well. The clamp covers both
// other cases: a balance out of reach, and a held voltage that has leaked past the rail.
double MwLevelLoop::integratorVolts() const
{
    if (!m_latches.notBlanked.isSet()) {
        return 0.0;
    }
    const double railVolts = 11.0 + m_backplane.drift(-0.34);
    return std::clamp(integrating() ? balanceVolts() : m_heldVolts, -railVolts, railVolts);
}

/// Where the error changes its sign, by bisection. When it never does, that is beyond a rail.
double MwLevelLoop::balanceVolts() const
{
    const double inputMilliwatts = totalMilliwatts(m_input.output());
    const double reference = referenceDbm();
    double volts = 0.0;
    // The steps of 8, 4, 2 V and so on reach almost 16 V either way, past the rails, and end
    // within about 0.12 microvolts, or a millionth of a decibel. This relies on the logged level
    // not falling as the voltage rises. With the loop open the voltage does not alter the level,
    // so the search runs to one end and the caller's clamp makes that a rail.
    for (int halvings = 0; halvings < 27; ++halvings) {
        const double step = std::ldexp(8.0, -halvings);
        const double level = limited(inputMilliwatts * m_modulators.gain(demandDbm(volts)));
        volts += m_detectors.loggedDbm(level) < reference ? step : -step;
    }
    return volts;
}

} // namespace sim
