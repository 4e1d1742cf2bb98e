#include "calibration/ErrorReport.h"

#include "framework/support/Text.h"
#include "framework/utils/CalTestUtils.h"

void reportError(FirmwareInterface& fi, const char* error)
{
    fi.sendScpi(Text<80>{"DIAG:ERR:REP '%s'", error}.c_str(), -1);
}

void endAndReport(FirmwareInterface& fi, const CalTestParameters& parameters, bool succeeded, const ReportedEnd& end)
{
    const bool aborted = CalTestUtils::getAbortStatus(); // the end clears it
    bool passed = !CalTestUtils::checkInstErrors() && succeeded;
    CalTestUtils::calTestEndWithVerdict(parameters, passed, end.preset, end.refresh, end.flush);
    if (aborted) {
        reportError(fi, "Err_Cal_Aborted");
    } else if (!passed) {
        reportError(fi, end.failureError);
    }
}
