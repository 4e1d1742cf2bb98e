/*
 * Brings the integrator within 2 V of zero by running one offset search from up to three starting
 * codes, with the slow sweep kept for last. The attempts share `search`, so each starts from the
 * code last put into it. An error is logged only when the sweep finds no usable code or the search
 * after it ends out of range.
 */
#include "calibration/iq/AlcRecovery.h"

#include "framework/utils/CalTestUtils.h"

#include <cmath>

namespace {

constexpr double kWorkingRangeVolts = 2.0;
constexpr double kOffTheRailVolts = 4.0 * kWorkingRangeVolts;
constexpr int kSweepStep = 50;
constexpr int kHighestCode = 4095;

bool searchIntoWorkingRange(MinimizeOffset_Iteration& search)
{
    return searchAfresh(search) && inAlcWorkingRange(search.getMeas());
}

/// The last code of the sweep does not count: it leaves the search no room.
bool sweepOffTheRail(FirmwareInterface& fi, MinimizeOffset_Iteration& search)
{
    logText(HIGH, "\n%-20s%20s\n", "alcModOffsetDac", "alcLoopIntAbus");
    for (int code = kSweepStep; code < kHighestCode; code += kSweepStep) {
        search.applySetting(code);
        fi.delayMsec(50);
        const double volts = search.makeMeas();
        logText(HIGH, "%10g%20.11g\n", static_cast<double>(code), volts);
        // A reading that is not a number fails this test, so the sweep goes on. Success at code
        // 4000 counts, as 4050 is below 4095; at 4050 it does not.
        if (std::abs(volts) <= kOffTheRailVolts) {
            return code + kSweepStep < kHighestCode;
        }
    }
    return false;
}

} // namespace

bool inAlcWorkingRange(double integratorVolts)
{
    return std::abs(integratorVolts) <= kWorkingRangeVolts;
}

AlcRecovery recoverAlcOffset(FirmwareInterface& fi, MinimizeOffset_Iteration& search, const char* where)
{
    const double storedCode = search.getSetting();
    // Read before the stored code is applied, which would replace the DAC's present one.
    const double presentCode = search.readSetting();
    search.applySetting(storedCode);
    if (searchIntoWorkingRange(search)) {
        return AlcRecovery::Recovered;
    }
    search.setSetting(presentCode);
    if (searchIntoWorkingRange(search)) {
        return AlcRecovery::Recovered;
    }
    if (sweepOffTheRail(fi, search)) {
        search.setSlope(0.0);
        if (searchAfresh(search)) {
            return AlcRecovery::Recovered;
        }
        if (inAlcWorkingRange(search.getMeas())) {
            return AlcRecovery::SearchFailed;
        }
    }
    logError(where, "%s\n%s\n%s\n%-20s%16.15g", "The ALC Adjustment failed at the current RF frequency.",
             "This is usually caused by low RF power in digital mode", "with the ALC off.",
             "Frequency: ", fi.getOutputFrequency());
    return AlcRecovery::OutOfReach;
}
