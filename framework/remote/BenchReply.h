#pragma once

#include "framework/support/Reply.h"

#include <cmath>
#include <optional>

using BenchReply = Reply<100>;

/// The measured value in a bench instrument's reply. SCPI instruments send 9.9E37 for an infinite result and 9.91E37
/// for not-a-number; neither is a reading.
inline std::optional<double> readingIn(const BenchReply& reply)
{
    constexpr double kScpiInfinity = 9.9e37;
    const auto number = reply.number();
    return number && std::abs(*number) < kScpiInfinity ? number : std::nullopt;
}
