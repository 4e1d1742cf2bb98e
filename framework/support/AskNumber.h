#pragma once

#include <optional>

// Numbers that an adjustment asks the instrument for and works with. One that does not come back is logged and gives
// nothing, so that it cannot be taken for 0.

/// Sends `query` with CalTestUtils::writeScpiSource and reads the reply straight from the host.
[[nodiscard]] std::optional<double> askNumber(const char* query);
[[nodiscard]] std::optional<int> askInteger(const char* query);

/// The instrument's maximum frequency in Hz; nothing unless it is above 0.
[[nodiscard]] std::optional<double> askMaxFrequency();
/// The same check for one that was asked before the log was open.
[[nodiscard]] std::optional<double> requiredMaxFrequency(double hz);

/// The same check for a reply that came another way: `required(query<100>(fi, text).number(), text)`.
[[nodiscard]] std::optional<double> required(std::optional<double> number, const char* query);
[[nodiscard]] std::optional<int> required(std::optional<int> number, const char* query);
