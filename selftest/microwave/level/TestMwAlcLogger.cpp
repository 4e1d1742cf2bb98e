/*
 * Measures how DET_LVL follows the detector voltage: first as slopes between pairs of detector
 * voltages, then as the difference between the high-band and low-band detectors at the same -0.4
 * V. Both parts open the loop with the same logger settings and steer the detector by DAC searches
 * before they read. A slope divides two measured changes, while the band comparison takes one
 * logger reading at each frequency. A search that fails ends its measurement with kFailedSearch.
 */
#include "selftest/microwave/level/TestMwAlcLogger.h"

#include "framework/measure/DacSearch.h"
#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/microwave/MwLatchLists.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/MwSettleWaits.h"
#include "selftest/microwave/level/MwLevelSteps.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"

namespace {

constexpr DacSearch kSlopeSearch =
    offsetSearch(500, 750, "Iteration failed....\nSetting ALC_MOD_OFFSET_DAC at 4095 and returning 0 for fail flag.\n");
constexpr DacSearch kCoarseSearch = loggerOffsetSearch(450, 750);
constexpr DacSearch kFineSearch = loggerLevelSearch(750);

struct Level {
    double volts;
    int levelDac;
};

// The index is both the record number and the base of the progress report, and number 4 is taken
// by the band comparison.
struct Slope {
    int index;
    const char* name;
    int startCode;
    Level from;
    Level to;
    double coefficient;
};

// In the first three rows both ends share a level DAC code, so the offset search alone makes the
// change. The last row spans the whole range and needs a different level code at each end.
constexpr Slope kSlopes[] = {
    {0, "ALC Logger High Slope", 2100, {-1.0, 31000}, {-1.3, 31000}, 0.088},
    {1, "ALC Logger Mid Slope", 2048, {-0.2, 16000}, {-0.25, 16000}, 0.287},
    {2, "ALC Logger Low Slope", 2100, {-0.02, 1000}, {-0.03, 1000}, 2.07},
    {3, "ALC Logger High-Low Slope", 2048, {-1.1, 31000}, {-0.02, 1000}, 0.241},
};

bool searchOffset(FirmwareInterface& fi, const DacSearch& search)
{
    return searchDac(fi, search, "\nMoving ALC_MOD_OFFSET_DAC such that %s detector output is at %f V.", search.point,
                     search.target)
        .found;
}

} // namespace

int TestMwAlcLogger::run()
{
    const SavedLatches saved{kMwAlcLatches};

    return runPasses(*this, [&](Pass& pass) {
        openLoop(1e9);
        const auto box = BoxTemperature::measure(*m_fi, kMwReferenceCelsius);
        CalTestUtils::setPercentComplete(0);

        for (const Slope& row : kSlopes) {
            pass.record(row.index, row.name, box.term(row.coefficient), [&] {
                m_fi->setLatch(rf::ALC_MOD_OFFSET_DAC, row.startCode);
                return loggerSlope(row.from.volts, row.from.levelDac, row.to.volts, row.to.levelDac, mw_point::LOBx10);
            });
            // Five, not four, because the band comparison is still to come: the last slope reports
            // 4 of 5.
            pass.progress(row.index + 1, 5);
        }

        // The loop is opened anew for each band, which puts the logger's DACs back to the same
        // codes, so the frequency and the detector account for the difference.
        const auto loggerAt = [&](double hz, int startCode, const char* point) {
            openLoop(hz);
            setLatches(*m_fi, {{rf::ALC_MOD_OFFSET_DAC, startCode}, {mw::ALC_LVL_DAC, 27000}});
            return loggerV(-0.4, point);
        };
        pass.record(4, "ALC Logger HiB-LoB Delta", box.term(184), [&] {
            const double high = loggerAt(2.5e9, 1750, mw_point::HIBx10);
            const double low = loggerAt(1e9, 2300, mw_point::LOBx10);
            return riseMillivolts(high, low);
        });
    });
}

void TestMwAlcLogger::openLoop(double hz)
{
    initOutputAt(*m_fi, hz);
    setLatches(*m_fi, {{mw::ALC_BULK_R_DAC, 0},
                       {mw::DET_OFFSET_DAC, 2048},
                       {mw::LOG_BREAKPT_DAC, 1800},
                       {mw::ALC_OPEN_LOOP_H, 1},
                       {mw::ALC_RF_OFF_L, 1},
                       {rf::ALC_MOD_BIAS_DAC, 2048}});
}

double TestMwAlcLogger::loggerSlope(double volts1, int lvlDac1, double volts2, int lvlDac2, const char* point)
{
    // The level DAC changes the detector voltage too, so it is set and settled before the offset
    // search begins.
    const auto steer = [&](double volts, int levelDac) {
        m_fi->setLatch(mw::ALC_LVL_DAC, levelDac);
        detSettled();
        return setDetLvl(volts, point);
    };

    if (!steer(volts1, lvlDac1)) {
        return kFailedSearch;
    }
    // Both voltages are measured again rather than taken from the targets, since a search ends
    // near its target and not exactly on it. That error would count heavily in the low row, where
    // the ends are just 0.01 V apart.
    const double detector = readPoint(*m_fi, point);
    const double logger = readPoint(*m_fi, mw_point::DET_LVL);
    logText(MEDIUM, "Measured %s detector voltage is %f, Measured DET_LVL is %f V.\n", point, detector, logger);

    if (!steer(volts2, lvlDac2)) {
        return kFailedSearch;
    }
    const double detectorChange = readPoint(*m_fi, point) - detector;
    const double loggerChange = readPoint(*m_fi, mw_point::DET_LVL) - logger;
    logText(MEDIUM, "Measured %s detector delta voltage is %f, Measured DET_LVL delta is %f V.\n", point,
            detectorChange, loggerChange);
    // For example, a detector going from -1.0 V to -1.3 V while the logger falls by 0.15 V gives
    // -0.15 / -0.3 = 0.5.
    return loggerChange / detectorChange;
}

// Reports success alone; the caller reads the voltages itself.
bool TestMwAlcLogger::setDetLvl(double targetVolts, const char* point)
{
    // The tolerance is negative, like the target, so the search goes on until it stands between two adjacent codes.
    return searchOffset(*m_fi, kSlopeSearch.at(point).to(targetVolts).within(targetVolts / 200));
}

double TestMwAlcLogger::loggerV(double targetVolts, const char* point)
{
    detSettled();
    // The offset search comes first and the level search then refines its result, so a failure of
    // the first skips the second.
    if (!searchOffset(*m_fi, kCoarseSearch.at(point).to(targetVolts)) ||
        !searchDac(*m_fi, kFineSearch.at(point).to(targetVolts),
                   "\nMoving ALC_LVL_DAC such that %s detector output is at %f V.", point, targetVolts)) {
        return kFailedSearch;
    }
    m_fi->delayMsec(250);
    return readPoint(*m_fi, mw_point::DET_LVL);
}

void TestMwAlcLogger::detSettled()
{
    waitUntilSettled(*m_fi, kMwLoggerWait, mw_point::LOBx10);
}
