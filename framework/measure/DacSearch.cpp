/*
 * Runs a one-DAC search from a DacSearch description. searchDac() builds the setting, the
 * measurement and the iteration as locals, hands them to CalTestUtils::minimizeOffset() and, on
 * failure, logs and parks through giveUp(). Its outcome then goes to readBackNull() with the same
 * search, which turns it into a code and a voltage.
 */
#include "framework/measure/DacSearch.h"

#include "framework/measure/Abus_Meas.h"
#include "framework/measure/Dac_Setting.h"
#include "framework/utils/CalTestUtils.h"

namespace {

void giveUp(FirmwareInterface& fi, const DacSearch& search)
{
    if (search.failureText != nullptr) {
        CalTestUtils::writeLogfileText(MEDIUM, search.failureText);
    }
    // A park code of 0 is still written, since the test is whether a code was given, not its
    // value.
    if (search.parkCode) {
        fi.setLatch(search.latch, *search.parkCode);
    }
}

} // namespace

DacSearchOutcome searchDac(FirmwareInterface& fi, const DacSearch& search, const char* announcement, ...)
{
    const double start = search.start ? *search.start : fi.readLatch(search.latch);
    Dac_Setting dac(&fi, search.latch, start, search.lower, search.upper, 1.0);
    Abus_Meas meas{&fi, search.point, 0.0, search.delayMsec, search.sampling.averages, search.sampling.period};
    MinimizeOffset_Iteration iteration(&fi, search.name, &dac, &meas,
                                       {.initialSetting = start,
                                        .initialMeas = meas.makeMeas(),
                                        .desiredMeas = search.target,
                                        .tolerance = search.tolerance});

    Text<256> line;
    va_list arguments;
    va_start(arguments, announcement);
    line.appendList(announcement, arguments);
    va_end(arguments);
    CalTestUtils::writeLogfileText(MEDIUM, line.c_str());

    int passes = 0;
    int errorFlag = 0;
    const bool found = CalTestUtils::minimizeOffset(iteration, passes, errorFlag);
    if (!found) {
        giveUp(fi, search);
    }
    return {found, static_cast<OffsetErrorFlag>(errorFlag)};
}

bool readBackNull(FirmwareInterface& fi, const DacSearch& search, DacSearchOutcome outcome, int& dac, double& volts)
{
    constexpr double kNegativeRailVolts = -15.0;
    if (!outcome) {
        dac = search.parkCode.value_or(0);
        volts = kNegativeRailVolts;
        return false;
    }
    // Reads the latch itself, since the Dac_Setting inside searchDac() is gone by now.
    dac = static_cast<int>(fi.readLatch(search.latch));
    volts = readPoint(fi, search.point);
    // A search that succeeded with a warning still fills both outputs from the hardware, yet
    // returns false.
    return outcome.errorFlag == OFFSET_NO_ERROR;
}
