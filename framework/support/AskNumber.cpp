#include "framework/support/AskNumber.h"

#include "framework/utils/CalTestUtils.h"

namespace {

constexpr int kReplySize = 100;

template <class Number>
std::optional<Number> reportIfMissing(std::optional<Number> number, const char* query)
{
    if (!number) {
        logError("askNumber", "The instrument gave no number for: %s\n", query);
    }
    return number;
}

} // namespace

std::optional<double> askNumber(const char* query)
{
    return required(CalTestUtils::askSource<kReplySize>(query).number(), query);
}

std::optional<int> askInteger(const char* query)
{
    return required(CalTestUtils::askSource<kReplySize>(query).integer(), query);
}

std::optional<double> askMaxFrequency()
{
    return requiredMaxFrequency(CalTestUtils::getDutMaxFreq());
}

std::optional<double> requiredMaxFrequency(double hz)
{
    if (hz > 0.0) {
        return hz;
    }
    logError("askMaxFrequency", "The instrument gave no maximum frequency above 0.\n");
    return std::nullopt;
}

std::optional<double> required(std::optional<double> number, const char* query)
{
    return reportIfMissing(number, query);
}

std::optional<int> required(std::optional<int> number, const char* query)
{
    return reportIfMissing(number, query);
}
