#include "framework/support/Numbers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

int toInt(double value)
{
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX));
}

std::optional<int64_t> leadingWideInteger(const char* text)
{
    char* end = nullptr;
    const int64_t value = std::strtoll(text, &end, 10);
    if (end == text) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> leadingInteger(const char* text)
{
    const auto value = leadingWideInteger(text);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<int>(std::clamp<int64_t>(*value, INT_MIN, INT_MAX));
}

std::optional<double> leadingNumber(const char* text)
{
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

const char* afterComma(const char* text)
{
    const char* comma = std::strchr(text, ',');
    return comma != nullptr ? comma + 1 : "";
}
