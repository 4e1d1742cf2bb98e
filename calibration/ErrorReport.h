#pragma once

#include "framework/host/FirmwareInterface.h"
#include "framework/registry/CalTestParameters.h"

/// Leaves the named error in the instrument's selected error queue, where a remote caller looks for it.
void reportError(FirmwareInterface& fi, const char* error);

/// The three choices of calTestEnd, and the error that stands for a failure of this adjustment.
struct ReportedEnd {
    bool preset;
    bool refresh;
    bool flush;
    const char* failureError;
};

/// Ends an adjustment with calTestEnd; a queued error fails it. Back in the user's queue, it then reports an abort, or
/// else a failure, even one that came only when the arrays were stored.
void endAndReport(FirmwareInterface& fi, const CalTestParameters& parameters, bool succeeded, const ReportedEnd& end);
