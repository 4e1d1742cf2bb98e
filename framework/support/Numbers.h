#pragma once

#include <cstdint>
#include <optional>

/// Drops the fraction. A value beyond an int saturates and not-a-number gives 0, on every processor.
/// This is the one place where a double becomes an integer.
int toInt(double value);

/// The sign and digits that `text` starts with, or nothing when there are no digits.
/// Wide enough for an unsigned 32-bit word.
std::optional<int64_t> leadingWideInteger(const char* text);

/// The same, saturating at the ends of an int.
std::optional<int> leadingInteger(const char* text);

/// The decimal number that `text` starts with, or nothing when there is no finite one.
std::optional<double> leadingNumber(const char* text);

/// What follows the first comma of `text`; the empty text when it has none.
const char* afterComma(const char* text);
