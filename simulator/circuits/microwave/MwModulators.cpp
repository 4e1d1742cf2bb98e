#include "simulator/circuits/microwave/MwModulators.h"

#include "simulator/circuits/microwave/Multiplier.h"

#include <algorithm>

namespace sim {
namespace {

/// From the nominal drive of 1 mW to the detectors, with the modulator wide open.
constexpr double kAmplifierDb = 23.0;
constexpr double kIsolationDb = 100.0;

constexpr double kSeriesDiodeOnMilliamps = 6.0;
constexpr double kShuntDiodeOffMilliamps = 0.06;

/// The mixer below 250 MHz has a loss, and so has the path towards the top of the band.
double lowBandLossDb(double hz)
{
    if (hz < 250e6) {
        return 2.0;
    }
    return hz > 2e9 ? 1.5 : 0.0;
}

} // namespace

double MwModulators::gain(double demandDbm) const
{
    const bool highBand = m_backplane.frequencyHz() >= kMultipliedFromHz;
    return fromDb(kAmplifierDb) * (highBand ? highBandGain(demandDbm) : lowBandGain(demandDbm));
}

double MwModulators::lowBandGain(double demandDbm) const
{
    // A warm diode needs more current to pass as much.
    const double onMilliamps = kSeriesDiodeOnMilliamps * fromDb(m_backplane.drift(12.5) / 2.0);
    const double amplitude = std::min(lowBandMilliamps(demandDbm) / onMilliamps, 1.0);
    const double pulseDb = m_mainBoard.pulseMux.isSet() ? 0.0 : kIsolationDb;
    return amplitude * amplitude * fromDb(-pulseDb - lowBandLossDb(m_backplane.frequencyHz()));
}

double MwModulators::lowBandDriveDbm(double demandDbm) const
{
    const double voltsPerCode = 9.418 * m_backplane.ptat() / 4095.0;
    const double biasDb = 15.2 * voltsPerCode * m_mainBoard.biasDac.code();
    const double offsetDb = kDbPerOffsetVolt * voltsPerCode * m_mainBoard.offsetDac.code();
    return demandDbm + biasDb - offsetDb - 1.4;
}

double MwModulators::lowBandMilliamps(double demandDbm) const
{
    if (!m_latches.rfOn.isSet()) {
        return 0.0;
    }
    const double asked = kSeriesDiodeOnMilliamps * fromDb((lowBandDriveDbm(demandDbm) - kAmplifierDb) / 2.0);
    return std::min(asked, 30.0 + m_backplane.drift(-7.3));
}

double MwModulators::lowBandDriveVolts(double demandDbm) const
{
    return std::clamp(-0.06 * lowBandDriveDbm(demandDbm), -4.1, 4.1) * m_backplane.ptat();
}

double MwModulators::highBandGain(double demandDbm) const
{
    return std::pow(std::max(highBandMilliamps(demandDbm) / kShuntDiodeOffMilliamps, 1.0), -4.0);
}

double MwModulators::highBandAttenuationDb(double demandDbm) const
{
    // The gain latch turns the slope about this demand; it is 1 dB for 1 dB at code 90.
    constexpr double kPivotDbm = -53.0;
    const double slope = (m_latches.gain.code() + 38.0) / 128.0;
    const double trimDb =
        0.03 * (m_latches.offsetDac.code() - 2048.0) + 0.01 * (m_latches.linearityDac.code() - 2048.0);
    return kAmplifierDb - kPivotDbm - slope * (demandDbm - kPivotDbm) + trimDb / m_backplane.ptat();
}

double MwModulators::highBandMilliamps(double demandDbm) const
{
    if (m_latches.driverOpen.isSet()) {
        return 0.0;
    }
    if (!m_latches.rfOn.isSet() || !m_latches.driverOn.isSet()) {
        return 38.0 + m_backplane.drift(-2.4);
    }
    // Two stages, each of which halves the amplitude when the current doubles.
    const double asked = kShuntDiodeOffMilliamps * fromDb(highBandAttenuationDb(demandDbm) / 4.0);
    return std::min(asked, 30.0 + m_backplane.drift(-1.9));
}

double MwModulators::highBandDriveVolts(double demandDbm) const
{
    return std::clamp(0.06 * highBandAttenuationDb(demandDbm), -4.0 + m_backplane.drift(-0.2),
                      7.0 + m_backplane.drift(-0.5));
}

} // namespace sim
