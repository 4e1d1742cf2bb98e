#pragma once

#include "framework/host/FirmwareInterface.h"

/// Leaves the named error in the instrument's selected error queue, where a remote caller looks for it.
void reportError(FirmwareInterface& fi, const char* error);

struct Outcome {
    bool passed;
    bool aborted; ///< take it before calTestEnd, which clears the abort
};

/// Follows calTestEnd, which returns to the user's queue: reports an abort, or else a failure as `failureError`.
void reportOutcome(FirmwareInterface& fi, Outcome outcome, const char* failureError);
