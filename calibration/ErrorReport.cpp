#include "calibration/ErrorReport.h"

#include "framework/support/Text.h"

void reportError(FirmwareInterface& fi, const char* error)
{
    fi.sendScpi(Text<80>{"DIAG:ERR:REP '%s'", error}.c_str(), -1);
}

void reportOutcome(FirmwareInterface& fi, Outcome outcome, const char* failureError)
{
    if (outcome.aborted) {
        reportError(fi, "Err_Cal_Aborted");
    } else if (!outcome.passed) {
        reportError(fi, failureError);
    }
}
