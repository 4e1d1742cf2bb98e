/*
 * Checks the numeric helpers: rounding, conversion to integer, limiting, table lookup,
 * interpolation, decibels, bits and substrings. They are called directly and mostly compared with
 * exact values, with the weight on inputs where simple arithmetic goes wrong, such as NaN,
 * overflow, negative zero and a zero divisor. A ScriptedHost is created where a helper is expected
 * to log a warning or to stay silent.
 */
#include "framework/utils/CalTestUtils.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>

using testing::HasSubstr;
using Utils = CalTestUtils;

TEST(Numeric, RoundsHalvesAwayFromZeroAtAnyMagnitude)
{
    // The exponent names the decimal place to round to: 987.65 at 2 is 9.8765 hundreds and gives
    // 1000. Adding 0.5 to 0.49999999999999994 yields 1.0 in double arithmetic, so rounding by
    // floor(x + 0.5) would wrongly give 1. For 1e300 at -20 the scaled value would overflow, and
    // the input comes back unchanged.
    const struct {
        double x;
        int exponent;
        double rounded;
    } cases[] = {
        {2.5, 0, 3},          {-2.5, 0, -3},          {0.49999999999999994, 0, 0}, {0.0000004, -6, 0},
        {-0.3, 0, 0},         {-0.0, 0, 0},           {987.65, 2, 1000},           {312345, 5, 300000},
        {-4.7504, -3, -4.75}, {5999999999.5, 0, 6e9}, {1e300, -20, 1e300},         {1e300, 310, 0},
    };
    for (const auto& [x, exponent, rounded] : cases) {
        EXPECT_EQ(Utils::pround(x, exponent), rounded) << x;
        // Negative zero compares equal to zero, so the sign is checked separately: -0.3 and -0.0
        // have to give a positive zero.
        EXPECT_EQ(std::signbit(Utils::pround(x, exponent)), std::signbit(rounded)) << x;
    }
    // 7.4 / 0.5 = 14.8 rounds to 15 steps, which is 7.5; 7.2 / 0.5 = 14.4 rounds to 14 steps,
    // which is 7.0.
    EXPECT_EQ(Utils::applyResolution(7.4, 0.5), 7.5);
    EXPECT_EQ(Utils::applyResolution(7.2, 0.5), 7.0);
}

TEST(Numeric, ReportsADivisionByZero)
{
    ScriptedHost host;
    // A resolution of zero is replaced by 1e-99, and the result is that same tiny value instead of
    // infinity or NaN.
    EXPECT_EQ(Utils::applyResolution(3.0, 0.0), 1e-99);
    EXPECT_EQ(Utils::pround(3.0, 400), 0.0);
    EXPECT_THAT(host.log, HasSubstr("returning 1e-99 instead of 0."));
    EXPECT_THAT(host.log, HasSubstr("dividing by 1e-99 instead of 0."));
}

TEST(Numeric, TurnsEveryDoubleIntoAnInteger)
{
    // The fraction is cut off towards zero. Values outside the int range are held at its ends and
    // NaN becomes 0, because a plain cast of these is undefined in C++.
    EXPECT_EQ(toInt(-99.9), -99);
    EXPECT_EQ(toInt(1e30), INT_MAX);
    EXPECT_EQ(toInt(-INFINITY), INT_MIN);
    EXPECT_EQ(toInt(NAN), 0);
}

TEST(Numeric, LimitsAndExtremes)
{
    // The two limits may come in either order.
    EXPECT_EQ(Utils::clip(5, 10, 0), 5);
    EXPECT_EQ(Utils::clip(-1, 10, 0), 0);
    EXPECT_EQ(Utils::clip(11.0, 0.0, 10.0), 10.0);
    // The smallest magnitude is taken without its sign, and zero counts as positive. A negative
    // value keeps its sign, so -0.5 is pushed out to -1.0.
    EXPECT_EQ(Utils::denom(0.0, -1e-6), 1e-6);
    EXPECT_EQ(Utils::denom(-0.5, 1.0), -1.0);
    EXPECT_EQ(Utils::denom(-3.0, 1.0), -3.0);
    EXPECT_TRUE(std::isnan(Utils::denom(NAN, 1.0)));

    const double values[] = {4, -2, 9, -2};
    int index = -1;
    EXPECT_EQ(Utils::minValue(values, index), -2);
    // Of two equal minima the first one gives the index.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Utils::minValue(values), -2);
    EXPECT_EQ(Utils::maxValue(values), 9);
}

TEST(Numeric, FindsTheIntervalThatHoldsAValue)
{
    // An index equal to the table size means that no entry qualifies, as for 3.5, NaN or the lower
    // bound's counterpart at -1. A value equal to the last entry gets the entry before it as its
    // lower index, so 3 lies in the interval 2 to 3; a table of one entry has no earlier one and
    // gives 0.
    const struct {
        std::vector<double> table;
        double value;
        int lower;
        int upper;
    } cases[] = {
        {{0, 1, 2, 3}, -1, 0, 4},  {{0, 1, 2, 3}, 1.5, 1, 2},  {{0, 1, 2, 3}, 2, 2, 2}, {{0, 1, 2, 3}, 3, 2, 3},
        {{0, 1, 2, 3}, 3.5, 4, 4}, {{0, 1, 2, 2, 2}, 2, 1, 2}, {{5}, 5, 0, 0},          {{5}, 6, 1, 1},
        {{0, 1, 2}, NAN, 3, 3},
    };
    for (const auto& [table, value, lower, upper] : cases) {
        EXPECT_EQ(Utils::findIndexLowerBound(table, value), lower) << value;
        EXPECT_EQ(Utils::findIndexUpperBound(table, value), upper) << value;
    }
}

TEST(Numeric, ATableHoldsItsEndsAndALineExtrapolatesWithAWarning)
{
    ScriptedHost host;
    const double xs[] = {1, 2, 4};
    const double ys[] = {10, 20, 0};
    EXPECT_EQ(Utils::interpolateArray(0, xs, ys), 10);
    // Between (2, 20) and (4, 0) the slope is -10, so 3.5 gives 20 - 15 = 5.
    EXPECT_EQ(Utils::interpolateArray(3.5, xs, ys), 5);
    EXPECT_EQ(Utils::interpolateArray(9, xs, ys), 0);
    EXPECT_TRUE(std::isnan(Utils::interpolateArray(NAN, xs, ys)));
    // Both X values are the same, so there is no slope to divide for, and the first Y is returned
    // without a warning.
    EXPECT_EQ(Utils::linearInterpolate(1, 1, 7, 1, 9), 7);
    EXPECT_EQ(host.log, "");

    EXPECT_EQ(Utils::linearInterpolate(3, 1, 10, 2, 20), 30);
    EXPECT_THAT(host.log, HasSubstr("Warning: X (3.000000) not bounded by X1 (1.000000) and X2 (2.000000)"));
    EXPECT_THAT(host.log, HasSubstr("Returning this value: 30.000000"));
}

TEST(Numeric, DecibelsBitsListsAndSubstrings)
{
    // The flag selects power, 10^(20/10) = 100, or amplitude, 10^(20/20) = 10.
    EXPECT_DOUBLE_EQ(Utils::dbToLinear(20, true), 100);
    EXPECT_DOUBLE_EQ(Utils::dbToLinear(20, false), 10);
    EXPECT_DOUBLE_EQ(Utils::linearToDb(100, false), 40);

    EXPECT_EQ(Utils::checkBit(5, 1), 0);
    EXPECT_EQ(Utils::checkBit(5, 2), 1);
    // A negative number reports its bits as 0, although bit 0 of -1 is set in two's complement.
    EXPECT_EQ(Utils::checkBit(-1, 0), 0);
    EXPECT_EQ(Utils::setBit(5, 1, true), 7);
    EXPECT_EQ(Utils::setBit(5, 2, false), 1);
    // In C++ -3 % 2 is -1, so a test for a remainder of 1 would miss negative odd numbers.
    EXPECT_FALSE(Utils::isEven(-3));

    EXPECT_TRUE(Utils::intArrayCmp(std::array{1, 2}, std::array{1, 2}));
    EXPECT_FALSE(Utils::intArrayCmp(std::array{1, 2}, std::array{1, 3}));
    EXPECT_TRUE(Utils::intArrayCmp({}, {}));

    char out[8];
    // The end lies far beyond the text, so copying stops at its last character; a start beyond the
    // text, as in the last call, gives an empty string.
    Utils::grabSubstring("ABCDEF", 2, 40, out);
    EXPECT_STREQ(out, "CDEF");
    Utils::grabSubstring("ABCDEF", 1, 2, out);
    EXPECT_STREQ(out, "BC");
    Utils::grabSubstring("ABC", 5, 6, out);
    EXPECT_STREQ(out, "");
}
