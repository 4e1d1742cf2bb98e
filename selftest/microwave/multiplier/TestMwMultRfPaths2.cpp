/*
 * Records the path level at seven frequencies from 10.1 GHz to 20 GHz, and after each the change
 * from the frequency before. Every pass starts by measuring 10 GHz again, because the first change
 * needs a level from the band below. The gain DAC is held at one code throughout, since it acts on
 * the level above 10 GHz.
 */
#include "selftest/microwave/multiplier/TestMwMultRfPaths2.h"

#include "framework/support/Latches.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/MwRecord.h"
#include "selftest/microwave/multiplier/PathLevel.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{mw::MULT20_ATTEN1, mw::MULT20_ATTEN2, mw::MULT20_GAIN_DAC, mw::MULT20_SW};

// The middle of the DAC's range of 0 to 4095. The 10 GHz reference uses it too, so all the levels
// are taken with the same setting.
constexpr uint32_t kMidGain = 2048;

struct PathPoint {
    double hz;
    MwRecord level;
    MwRecord change; ///< from the frequency before
};

// A change's coefficient lies near the difference of its neighbours' level coefficients: at 16
// GHz, -5.052 - (-2.68) = -2.372, against -2.374 in the table.
constexpr PathPoint kPoints[] = {
    {10.1e9, {0, "Filter Edge 10.10 GHz", -2.097}, {1, "Filter 10.1-10 GHz Delta", -1.122}},
    {12.8e9, {2, "Filter Edge 12.80 GHz", -2.763}, {3, "Filter 12.8-10.1 GHz Delta", -0.649}},
    {12.81e9, {4, "Filter Edge 12.81 GHz", -2.68}, {5, "Filter 12.81-12.8 GHz Delta", 0.08}},
    {16e9, {6, "Filter Edge 16.00 GHz", -5.052}, {7, "Filter 16-12.81 GHz Delta", -2.374}},
    {16.01e9, {8, "Filter Edge 16.01 GHz", -4.984}, {9, "Filter 16.01-16 GHz Delta", 0.069}},
    {18e9, {10, "Filter Mid 18.00 GHz", -4.59}, {11, "Filter 18-16.01 GHz Delta", 0.38}},
    {20e9, {12, "Filter Edge 20.00 GHz", -4.627}, {13, "Filter 20-18 GHz Delta", -0.052}},
};
constexpr int kPointCount = std::size(kPoints);

/// The top of the band below, which the first change is taken from.
double measureReference(FirmwareInterface& fi)
{
    fi.setOutputFrequency(10e9);
    logText(MEDIUM, "\nSetting DUT freq to 10.0 GHz.\n");
    // This level is logged but has no record of its own.
    const double level = measurePathLevel(fi, kMidGain).levelVolts;
    logText(MEDIUM, "10GHz path level = %f.\n", level);
    return level;
}

} // namespace

int TestMwMultRfPaths2::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [&](Pass& pass) {
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, kMwReferenceCelsius);

        double previous = measureReference(*m_fi);
        // The loop stops before the next point once the pass is no longer active.
        for (int i = 0; i < kPointCount && pass.active(); ++i) {
            const PathPoint& point = kPoints[i];
            const double level = point.level.take(pass, box, [&] {
                // Tuning is part of the reading, so the reading starts at its own frequency
                // whenever take() calls it.
                m_fi->setOutputFrequency(point.hz);
                return measurePathLevel(*m_fi, kMidGain).levelVolts;
            });
            point.change.take(pass, box, [&] { return level - previous; });
            previous = level;
            pass.progress(i + 1, kPointCount);
        }
    });
}
