/*
 * Opens the level loop and measures the log amplifier's rise between two nearby detector voltages,
 * at a high, a middle and a low level. Each slope writes its starting codes, searches for the
 * first voltage, reads, and does the same search and reading for the second. The first readings of
 * the high and low slopes are kept and give the difference over the whole range.
 */
#include "selftest/output/TestOutAlcLogger.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/output/DetectorSearch.h"
#include "selftest/output/OutputLatchList.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/LevelLoopSteps.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

// Thirty tries 100 ms apart come to about 3 s.
constexpr SettleWait kFineWait{.intervalMsec = 100, .tolerancePercent = 0.6, .tryLimit = 30, .finalMsec = 50};

/// The log amplifier's rise, in mV, between two nearby voltages of the detector.
struct Slope {
    int index;
    const char* name;
    ModulatorCodes earlierCodes;
    ModulatorCodes laterCodes;
    double fromVolts;
    double toVolts;
    double coefficient;
    int percentBetween;
    int percentAfter;
};

// The two voltages lie 10 percent apart, -0.5 V and -0.55 V. The codes only set where the search
// starts, and the later boards start from less bias and more offset.
constexpr Slope kHigh{.index = 4,
                      .name = "ALC Logger High Delta",
                      .earlierCodes = {.reference = 2500, .bias = 2048, .offset = 1800},
                      .laterCodes = {.reference = 2500, .bias = 1675, .offset = 2048},
                      .fromVolts = -0.5,
                      .toVolts = -0.55,
                      .coefficient = -0.65,
                      .percentBetween = 16,
                      .percentAfter = 33};

constexpr Slope kMid{.index = 5,
                     .name = "ALC Logger Mid Delta",
                     .earlierCodes = {.reference = 2048, .bias = 2048, .offset = 1950},
                     .laterCodes = {.reference = 2048, .bias = 1565, .offset = 2048},
                     .fromVolts = -0.1,
                     .toVolts = -0.11,
                     .coefficient = -0.5,
                     .percentBetween = 50,
                     .percentAfter = 66};

// Here the second voltage is half as large again as the first, -0.03 V against -0.02 V. This slope
// has the largest temperature coefficient of the three.
constexpr Slope kLow{.index = 8,
                     .name = "ALC Logger Low Delta",
                     .earlierCodes = {.reference = 2048, .bias = 2048, .offset = 2300},
                     .laterCodes = {.reference = 2048, .bias = 1385, .offset = 2048},
                     .fromVolts = -0.02,
                     .toVolts = -0.03,
                     .coefficient = -2.02,
                     .percentBetween = 83,
                     .percentAfter = 98};

} // namespace

int TestOutAlcLogger::run()
{
    const bool later = hasLaterOutputSection();
    const SavedLatches saved{kOutputLatchList};

    return runPasses(*this, [&](Pass& pass) {
        initOutputAt(*m_fi, 1e9);
        // Written after the output is set up, so that the set-up cannot replace it. It stays at 0
        // for all the slopes.
        m_fi->setLatch(rf::ALC_BULK_R_DAC, 0);
        openLoop(*m_fi);
        const auto box = BoxTemperature::measure(*m_fi, kOutputReferenceCelsius);
        CalTestUtils::setPercentComplete(0);

        // Gives the first of the two readings.
        const auto recordSlope = [&](const Slope& slope) {
            double first = 0.0;
            pass.record(slope.index, slope.name, box.term(slope.coefficient), [&] {
                // The codes are written once for the slope; the second search follows the first
                // without setting them again.
                setModLatches(later ? slope.laterCodes : slope.earlierCodes);
                first = alcLoggerTest(slope.fromVolts);
                CalTestUtils::setPercentComplete(slope.percentBetween);
                // Both readings are taken even if the first search fails, so either argument can
                // be kFailedSearch.
                return riseMillivolts(first, alcLoggerTest(slope.toVolts));
            });
            pass.progress(slope.percentAfter);
            return first;
        };

        const double high = recordSlope(kHigh);
        recordSlope(kMid);
        const double low = recordSlope(kLow);
        // Uses the readings at -0.5 V and -0.02 V, a ratio of 25 in detector voltage. Nothing new
        // is measured, and either value can be kFailedSearch.
        pass.record(9, "ALC Logger High-Low Delta", box.term(-0.018), [&] { return searchDifference(high, low); });
        pass.progress(100);
    });
}

// Writes the DACs only. The loop has to be open already, which run sees to once in each pass.
void TestOutAlcLogger::setModLatches(const ModulatorCodes& codes)
{
    setModulatorDacs(*m_fi, codes);
    detSettled(*m_fi, kFineWait);
}

double TestOutAlcLogger::alcLoggerTest(double targetVolts)
{
    // The search goes no lower than code 300, and accepts 0.0001 V either side of the target.
    if (!searchDac(*m_fi, detectorSearch(300).to(targetVolts),
                   "\nMoving ALC_MOD_OFFSET_DAC such that ALC_DET is at %f V.", targetVolts)) {
        return kFailedSearch;
    }
    BoxTemperature::measure(*m_fi, kOutputReferenceCelsius); // for the log
    const double volts = readPoint(*m_fi, "RF: ALC_LOG_DET");
    logText(MEDIUM, "Measured ALC_LOG_DET is %f V.\n", volts);
    return volts;
}
