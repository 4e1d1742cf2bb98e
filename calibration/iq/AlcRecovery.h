#pragma once

#include "framework/measure/MinimizeOffset_Iteration.h"

// With the ALC loop open, its integrator is a sensitive power detector, but only near 0 V. The modulator's offset DAC
// brings it there, and has to be found again whenever the frequency or the signal has changed much.

/// False also for a reading that is not a number.
bool inAlcWorkingRange(double integratorVolts);

enum class AlcRecovery {
    Recovered,
    SearchFailed, ///< though the integrator ended within its working range
    OutOfReach,   ///< reported to the operator
};

/// `search` drives the offset DAC against the integrator. It is run from its stored setting, then from the DAC's
/// present code, then from where a coarse sweep first brings the integrator off its rail.
/// `where` is the operation that the report names.
AlcRecovery recoverAlcOffset(FirmwareInterface& fi, MinimizeOffset_Iteration& search, const char* where);
