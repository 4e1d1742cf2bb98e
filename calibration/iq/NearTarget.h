#pragma once

#include "framework/measure/MinimizeOffset_Iteration.h"

/// A search also succeeds when its target lies between two adjacent codes. Where one code is worth no more than a few
/// tolerances, a miss by many of them means that the reading has jumped. That is reported as an error of `where`.
[[nodiscard]] bool endedNearTarget(const MinimizeOffset_Iteration& search, const char* where);
