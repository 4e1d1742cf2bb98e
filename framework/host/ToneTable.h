#pragma once

#include <cstdint>

// The first value of ":RAD:ARB:GPL:TTAB", which the host defines for each kind of tone table. These two are the
// simulator's: a real host's values must be put here.

inline constexpr uint32_t kSkewToneTableKey = 1;
inline constexpr uint32_t kDcToneTableKey = 2;
