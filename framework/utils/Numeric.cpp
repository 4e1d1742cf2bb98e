/*
 * Small numeric helpers for the calibration code: rounding, clipping, decibels, table lookup with
 * interpolation, bits and substrings. Table lookups share findInterval, a binary search over an
 * ascending table, and differ in how they treat a value equal to an element. Several functions
 * define their result for zero, NaN or out-of-range input, and callers elsewhere in the program
 * build on that.
 */
#include "framework/utils/CalTestUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

template <class Number>
Number clipBetween(Number x, Number a, Number b)
{
    // The bounds may come in either order, which std::clamp alone does not allow; NaN in x stays
    // NaN.
    return std::clamp(x, std::min(a, b), std::max(a, b));
}

struct Interval {
    int low;
    int high;
};

/// Which of its two intervals a value that equals an inner element belongs to.
enum class OnElement { IntervalAbove, IntervalBelow };

std::optional<Interval> findInterval(std::span<const double> table, double value, OnElement tie)
{
    if (table.empty()) {
        return std::nullopt;
    }
    int low = 0;
    int high = static_cast<int>(table.size()) - 1;
    // Tables are padded to their length by repeating the last element.
    while (low < high - 1 && table[high] == table[high - 1]) {
        --high;
    }
    while (low + 1 < high) {
        const int middle = (low + high) / 2;
        if (table[middle] == value) {
            // The middle is never an end of the range, so both neighbours exist. In {1, 2, 3} the
            // value 2 gives elements 1 and 2, or 0 and 1.
            return tie == OnElement::IntervalAbove ? Interval{middle, middle + 1} : Interval{middle - 1, middle};
        }
        (table[middle] < value ? low : high) = middle;
    }
    // Checked last, since the halving also ends somewhere for a value outside the table. NaN is
    // turned away here too.
    if (!CalTestUtils::checkLimits(value, table[low], table[high])) {
        return std::nullopt;
    }
    return Interval{low, high};
}

// The highest bit below the sign of a 32-bit int.
constexpr int kHighestBit = 30;

} // namespace

// Rounds to a multiple of ten to the exponent, halves away from zero: pround(1234.5, 2) is 1200
// and pround(0.126, -2) is 0.13.
double CalTestUtils::pround(double x, int exponent)
{
    if (std::pow(10.0, -static_cast<double>(exponent)) == 0.0) {
        logError("CalTestUtils::pround", "Divide by zero.  No solution possible: dividing by 1e-99 instead of 0.\n");
        return 0.0;
    }
    // Whole powers of ten are exact and their reciprocals are not, so scale by the former in either direction.
    const double power = std::pow(10.0, std::abs(static_cast<double>(exponent)));
    const double units = std::round(exponent > 0 ? x / power : x * power);
    // Also turns a negative zero, as from -0.3 rounded to a whole number, into a plain one.
    if (x == 0.0 || units == 0.0) {
        return 0.0;
    }
    const double rounded = exponent > 0 ? units * power : units / power;
    constexpr double kNoFractionFrom = 0x1p52;
    // From 2^52 units on, neighbouring doubles are at least one unit apart, so x is returned as it
    // is. The same happens with NaN or an overflow.
    return std::abs(units) < kNoFractionFrom && std::isfinite(rounded) ? rounded : x;
}

double CalTestUtils::applyResolution(double x, double resolution)
{
    if (resolution == 0.0) {
        logError("CalTestUtils::applyResolution", "No solution possible: returning 1e-99 instead of 0.\n");
        return 1e-99;
    }
    return resolution * pround(x / resolution, 0);
}

double CalTestUtils::clip(double x, double a, double b)
{
    return clipBetween(x, a, b);
}

int CalTestUtils::clip(int x, int a, int b)
{
    return clipBetween(x, a, b);
}

double CalTestUtils::maxValue(double a, double b)
{
    return a > b ? a : b;
}

double CalTestUtils::minValue(double a, double b)
{
    return a < b ? a : b;
}

// The values must not be empty, here and in the two functions for the minimum.
double CalTestUtils::maxValue(std::span<const double> values)
{
    return *std::max_element(values.begin(), values.end());
}

double CalTestUtils::minValue(std::span<const double> values)
{
    int index = 0;
    return minValue(values, index);
}

double CalTestUtils::minValue(std::span<const double> values, int& index)
{
    index = static_cast<int>(std::min_element(values.begin(), values.end()) - values.begin());
    return values[index];
}

// Zero counts as positive and NaN as negative; the offset search depends on the former to give a
// zero step a direction.
int CalTestUtils::sgn(double x)
{
    return x >= 0.0 ? 1 : -1;
}

// Both limits belong to the range. NaN is never inside.
bool CalTestUtils::checkLimits(double x, double lower, double upper)
{
    return lower <= x && x <= upper;
}

// Keeps a divisor away from zero but preserves its sign: with a minimum of 0.01, -0.001 becomes
// -0.01 and 0 becomes 0.01.
double CalTestUtils::denom(double x, double minimum)
{
    // Not-a-number stays what it is: turned into a tiny divisor it would pass for a reading.
    return std::abs(x) < std::abs(minimum) ? sgn(x) * std::abs(minimum) : x;
}

// 20 dB is a factor of 100 in power and 10 otherwise.
double CalTestUtils::dbToLinear(double x, bool power)
{
    return std::pow(10.0, x / (power ? 10.0 : 20.0));
}

double CalTestUtils::linearToDb(double x, bool power)
{
    return (power ? 10.0 : 20.0) * std::log10(x);
}

// Outside the two points the line is extended, with a warning. Equal x values return y1, as there
// is no slope.
double CalTestUtils::linearInterpolate(double x, double x1, double y1, double x2, double y2)
{
    constexpr const char* kWhere = "CalTestUtils::linearInterpolate";
    const bool outside = x < x1 || x > x2;
    if (outside) {
        logError(kWhere, "Warning: X (%f) not bounded by X1 (%f) and X2 (%f) during interpolation.\n", x, x1, x2);
    }
    if (x2 == x1) {
        return y1;
    }
    const double slope = (y2 - y1) / (x2 - x1);
    const double y = y1 + slope * (x - x1);
    if (outside) {
        logError(kWhere, "Returning this value: %f\n", y);
    }
    return y;
}

// Unlike linearInterpolate, this holds the end values outside the table. Bad sizes or a NaN in x
// give NaN.
double CalTestUtils::interpolateArray(double x, std::span<const double> xs, std::span<const double> ys)
{
    constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
    if (xs.empty() || ys.size() < xs.size()) {
        return kNoValue;
    }
    if (x <= xs.front()) {
        return ys.front();
    }
    if (x >= xs.back()) {
        return ys[xs.size() - 1];
    }
    const std::size_t i = findIndexLowerBound(xs, x);
    return i + 1 < xs.size() ? linearInterpolate(x, xs[i], ys[i], xs[i + 1], ys[i + 1]) : kNoValue;
}

// In {1, 2, 3}, both 2 and 2.5 give 1 and 0 gives 0. A value above the table gives 3, the size,
// which is no valid index.
int CalTestUtils::findIndexLowerBound(std::span<const double> table, double value)
{
    if (!table.empty() && value < table.front()) {
        return 0;
    }
    const auto interval = findInterval(table, value, OnElement::IntervalAbove);
    return interval ? interval->low : static_cast<int>(table.size());
}

// In {1, 2, 3}, 2 gives 1 and 2.5 gives 2. A value on either side of the table gives the size,
// even one below it.
int CalTestUtils::findIndexUpperBound(std::span<const double> table, double value)
{
    const auto interval = findInterval(table, value, OnElement::IntervalBelow);
    return interval ? interval->high : static_cast<int>(table.size());
}

void CalTestUtils::initArray(std::span<double> values, double value)
{
    std::fill(values.begin(), values.end(), value);
}

bool CalTestUtils::intArrayCmp(std::span<const int> a, std::span<const int> b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

int CalTestUtils::checkBit(int value, int bit)
{
    return value >= 0 && bit >= 0 && bit <= kHighestBit ? (value >> bit) & 1 : 0;
}

int CalTestUtils::setBit(int value, int bit, bool on)
{
    if (bit < 0 || bit > kHighestBit) {
        return value;
    }
    return on ? value | (1 << bit) : value & ~(1 << bit);
}

bool CalTestUtils::isEven(int n)
{
    return n % 2 == 0;
}

// Both positions are inclusive: 1 to 3 of "abcdef" is "bcd". Positions outside the text are cut
// back, a reversed range gives an empty string, and a small buffer shortens the copy but still
// ends it with a null.
void CalTestUtils::grabSubstring(const char* text, int start, int end, std::span<char> out)
{
    const int length = static_cast<int>(std::strlen(text));
    const int first = std::clamp(start, 0, length);
    const int count = std::max(std::min(end, length - 1) + 1 - first, 0);
    std::snprintf(out.data(), out.size(), "%.*s", count, text + first);
}
