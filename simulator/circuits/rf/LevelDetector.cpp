/*
 * Converts between level, diode voltage and logged level. One law and its inverse serve both the
 * diode, with its fixed knee, and the log amplifier, with a knee and an offset set by the DACs. At
 * mid-scale the two cancel; elsewhere their difference is the logging error.
 */
#include "simulator/circuits/rf/LevelDetector.h"

#include "simulator/circuits/Signal.h"

#include <algorithm>

namespace sim {
namespace {

constexpr double kDiodeKneeVolts = 0.6;
constexpr double kSquareLawVolts = 0.45; ///< what 0 dB would give without the knee

double lawDb(double volts, double kneeVolts)
{
    constexpr double kNoiseVolts = 1e-6;
    // An offset larger than the diode's voltage would otherwise ask for the logarithm of a
    // negative number.
    volts = std::max(volts, kNoiseVolts);
    return toDb(volts * (1.0 + volts / kneeVolts) / kSquareLawVolts);
}

// The positive root of the quadratic in lawDb(). At 0 dB and a knee of 0.6 V it is 0.3 * (sqrt(4)
// - 1) = 0.3 V, and back again 0.3 * (1 + 0.3 / 0.6) = 0.45 V, which is 0 dB.
double lawVolts(double dB, double kneeVolts)
{
    return kneeVolts / 2 * (std::sqrt(1.0 + 4 * kSquareLawVolts * fromDb(dB) / kneeVolts) - 1.0);
}

} // namespace

LevelDetector::LevelDetector(Backplane& backplane, const OutputLatches& latches)
    : m_latches{latches}, m_voltsPerDb{1.984e-5 * (backplane.profile.celsius + 273.15)} // kT/q for each neper
{
    constexpr uint32_t kHeaterRegulating = 0x04;
    backplane.addPoint("RF: ALC_DET_HEATER", 3.6 + backplane.drift(-1.75));
    backplane.addStatus("RF: INT_CONDITION", [] { return kHeaterRegulating; });
}

double LevelDetector::diodeVolts(double levelDb)
{
    return lawVolts(levelDb, kDiodeKneeVolts);
}

double LevelDetector::levelDb(double diodeVolts)
{
    return lawDb(diodeVolts, kDiodeKneeVolts);
}

double LevelDetector::loggedDb(double levelDb) const
{
    return lawDb(diodeVolts(levelDb) - offsetVolts(), kneeVolts());
}

// Undoes loggedDb() in reverse order, so the offset is added back before the diode's own law
// applies.
double LevelDetector::levelLoggedAs(double loggedDb) const
{
    return levelDb(lawVolts(loggedDb, kneeVolts()) + offsetVolts());
}

double LevelDetector::logVolts(double levelDb) const
{
    return 0.3 + m_voltsPerDb * loggedDb(levelDb);
}

double LevelDetector::offsetVolts() const
{
    return 0.008 * fromMidScale(m_latches.detectorOffsetDac);
}

double LevelDetector::kneeVolts() const
{
    return kDiodeKneeVolts * (1.0 + 0.4 * fromMidScale(m_latches.bulkResistanceDac));
}

} // namespace sim
