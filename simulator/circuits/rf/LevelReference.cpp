/*
 * Turns the reference DAC's code, AM and the temperature compensation into the loop's reference
 * voltage, which db() divides by m_voltsPerDb to get a level. The rails it reads by name are those
 * that Supplies registers.
 */
#include "simulator/circuits/rf/LevelReference.h"

#include <algorithm>

namespace sim {
namespace {

constexpr double kDacGain = 4147.0 / 4640.0;

} // namespace

// m_voltsPerDb is computed from m_ptatVolts, which must therefore stay declared first. At 25 C
// they are about 9.01 V and 0.197 V per dB.
LevelReference::LevelReference(Backplane& backplane, const OutputLatches& latches, const Modulation& modulation)
    : m_backplane{backplane},
      m_latches{latches},
      m_modulation{modulation},
      m_ptatVolts{8.25 + 0.03025 * backplane.profile.celsius},
      m_voltsPerDb{kDacGain * m_ptatVolts / 4096 / kDbPerCode}
{
    backplane.addPoint("RF: ALC_REF_PLUS_AM", [this] { return volts(); });
}

double LevelReference::volts() const
{
    const double level = ((m_latches.referenceDac.code() - 2048) * kDbPerCode + m_modulation.amDb()) * m_voltsPerDb;

    // The temperature DAC's own reference passes through zero at 52 C.
    const double temperatureReference =
        -0.5632 * m_backplane.volts("RF: +15VAF") + 0.16263 * m_backplane.profile.celsius;
    // Code 2091 cancels the compensation at any temperature.
    const double compensation = 0.1 * temperatureReference * (m_latches.temperatureDac.code() - 2091) / 4096;

    const double clamp = 0.19914 * m_backplane.volts("RF: -15VAF") - 0.00285 * m_ptatVolts;
    return std::max(level + compensation, clamp);
}

} // namespace sim
