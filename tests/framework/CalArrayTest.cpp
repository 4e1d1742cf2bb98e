/*
 * Exercises how calibration arrays are read, resized, written, looked up and partly rewritten,
 * against a simulated host that keeps them as named vectors. Calls enter through the static
 * helpers or through the fixed-capacity working copy, pass through the host's open, read, write
 * and close operations, and are judged by the return value, the stored values and the log. A
 * refused access must leave the stored array as it was. The last tests cover number queries and
 * the guarded buffers, which need no stored array.
 */
#include "framework/support/CalArray.h"

#include "framework/support/AskNumber.h"
#include "framework/support/SmartDouble2DArray.h"
#include "framework/utils/CalTestUtils.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <cmath>

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Utils = CalTestUtils;
using Values = std::vector<double>;

namespace {

class CalArrays : public testing::Test {
protected:
    // Nearly all tests rely on these three values: capacities, lengths and expected results are
    // chosen around a length of 3, and "RF: Y" stands for an array the host does not have until a
    // test adds it.
    CalArrays() { host.arrays["RF: X"] = {1, 2, 3}; }
    // Runs after each test body, so a helper that returns early on a failure without closing its
    // array fails the test even when its return value was right.
    ~CalArrays() override { EXPECT_THAT(host.openArrays, IsEmpty()); }

    // A reference into the host's own map, so assigning through it replaces what the next read or
    // write will find.
    Values& stored() { return host.arrays["RF: X"]; }

    /// An access looks at the error queue before and after.
    void queueErrorDuringAccess() { host.source.replies["SYST:ERR:COUN?"] = {"+0\n", "+1\n", "+0\n"}; }

    ScriptedHost host;
};

} // namespace

TEST_F(CalArrays, ReadsWhatFitsAndNothingOtherwise)
{
    // Starts at a value no read can give, so a call that left the count alone would show.
    int count = -1;
    // 2000 is the largest buffer the read accepts. The fill value 9 shows that elements past the
    // three read ones stay untouched.
    Values roomy(2000, 9.0);
    EXPECT_TRUE(Utils::readCalArray("RF: X", roomy, count));
    EXPECT_EQ(count, 3);
    EXPECT_THAT(Values(roomy.begin(), roomy.begin() + 4), ElementsAre(1, 2, 3, 9));

    // 2 is one element short for the stored 3, while 2001 has ample room and is refused for its
    // own size. Both must reset the count to 0 and leave the buffer as it was.
    for (const int capacity : {2, 2001}) {
        // Without this the second pass could succeed on the message left by the first.
        host.log.clear();
        Values buffer(capacity, 9.0);
        EXPECT_FALSE(Utils::readCalArray("RF: X", buffer, count));
        EXPECT_EQ(count, 0);
        EXPECT_THAT(buffer, Each(9.0));
        EXPECT_THAT(host.log, HasSubstr("Too many elements reading calibration array: RF: X\n"));
    }

    EXPECT_FALSE(Utils::readCalArray("RF: Y", roomy, count));
    EXPECT_THAT(host.log, HasSubstr("Cannot open calibration array: RF: Y\n"));
}

TEST_F(CalArrays, AnErrorDuringTheAccessFailsItButAnEarlierOneDoesNot)
{
    Values buffer(3);
    int count = 0;
    // The error is already waiting when the access starts, so it is not blamed on the read.
    host.source.replies["SYST:ERR:COUN?"] = {"+1\n", "+0\n"};
    EXPECT_TRUE(Utils::readCalArray("RF: X", buffer, count));

    queueErrorDuringAccess();
    EXPECT_FALSE(Utils::readCalArray("RF: X", buffer, count));
    EXPECT_THAT(host.log, HasSubstr("Cannot read calibration array: RF: X\n"));

    // The replies are used up as they are asked for, so the write needs a fresh set.
    queueErrorDuringAccess();
    EXPECT_FALSE(Utils::writeCalArray("RF: X", buffer, false));
    EXPECT_THAT(host.log, HasSubstr("Cannot write calibration array: RF: X\n"));
}

TEST_F(CalArrays, WritesAndResizesOnlyWhenTheLengthDiffers)
{
    // Resizing is permitted here but the length is already 3, so the host must not see a resize
    // call.
    EXPECT_TRUE(Utils::writeCalArray("RF: X", Values{4, 5, 6}, true));
    EXPECT_THAT(stored(), ElementsAre(4, 5, 6));
    EXPECT_EQ(host.calls.count("resizeCalArray"), 0);

    // Shrinks the array from 3 elements to 1. The value 0.5 is exact as a float and as a double,
    // so the comparison needs no tolerance.
    EXPECT_TRUE(Utils::writeCalArray("RF: X", std::vector<float>{0.5F}, true));
    EXPECT_THAT(stored(), ElementsAre(0.5));
    // 2001 floats are too many, although 6000 doubles are accepted below.
    EXPECT_FALSE(Utils::writeCalArray("RF: X", std::vector<float>(2001), true));

    // 6000 is the longest array that can be written; 6001 is refused in the next test. The vector
    // holds zeros until the call fills it with 7, so the sevens in the store prove both the fill
    // and the write.
    Values largest(6000);
    EXPECT_TRUE(Utils::initAndWriteCalArray("RF: X", largest, 7.0, true));
    EXPECT_EQ(stored(), Values(6000, 7.0));
    EXPECT_EQ(Utils::getCalArraySize("RF: X"), 6000);
    // A missing array counts as length 0.
    EXPECT_EQ(Utils::getCalArraySize("RF: Y"), 0);
}

TEST_F(CalArrays, ARefusedWriteChangesNothing)
{
    // Each row breaks one condition and names the message that belongs to it. The last row has a
    // different length and may resize, so testing for finite values only after the resize would
    // already have cut the stored array to 2 elements.
    const struct {
        const char* name;
        Values values;
        bool resize;
        bool resizeWorks;
        const char* logged;
    } cases[] = {
        {"RF: X", Values(6001), true, true, "Too many elements writing cal array: RF: X\n"},
        {"RF: Y", {4, 5, 6}, true, true, "Error occured trying to open calibration array: RF: Y\n"},
        {"RF: X", {4, 5}, false, true, "Incorrect number of elements for calibration array: RF: X\n"},
        {"RF: X", {4, 5}, true, false, "Cannot resize calibration array: RF: X\n"},
        {"RF: X", {4, 5, NAN}, false, true, "Cannot write calibration array: RF: X\n"},
        {"RF: X", {4, -INFINITY}, true, true, "Cannot write calibration array: RF: X\n"},
    };
    for (const auto& row : cases) {
        host.log.clear();
        // The host is shared by all rows, so the switch has to be set again for each.
        host.resizeWorks = row.resizeWorks;
        EXPECT_FALSE(Utils::writeCalArray(row.name, row.values, row.resize)) << row.logged;
        EXPECT_THAT(host.log, HasSubstr(row.logged));
        EXPECT_THAT(stored(), ElementsAre(1, 2, 3));
    }
}

TEST_F(CalArrays, LooksAValueUpByItsIndex)
{
    // 15 is halfway from 10 to 20, giving 1 + 0.5 x 2 = 2. 30 is halfway from 20 to 40, giving 3 -
    // 0.5 = 2.5, or the lower neighbour's 3 without interpolation. Below the first index the
    // result is 0, and above the last it is the last value.
    const Values index{10, 20, 40};
    const Values values{1, 3, 2};
    EXPECT_EQ(Utils::getCalArrayElementUsingIndex(15, values, index, true), 2.0);
    EXPECT_EQ(Utils::getCalArrayElementUsingIndex(30, values, index, true), 2.5);
    EXPECT_EQ(Utils::getCalArrayElementUsingIndex(30, values, index, false), 3.0);
    EXPECT_EQ(Utils::getCalArrayElementUsingIndex(5, values, index, true), 0.0);
    EXPECT_EQ(Utils::getCalArrayElementUsingIndex(41, values, index, true), 2.0);
    // A single value applies everywhere, even below its index, where a longer array would give 0.
    EXPECT_EQ(Utils::getCalArrayElementUsingIndex(5, Values{7}, Values{10}, true), 7.0);
    // Arrays of different lengths give NaN, which equals nothing, itself included, and so must be
    // tested with isnan.
    EXPECT_TRUE(std::isnan(Utils::getCalArrayElementUsingIndex(15, Values{7}, index, true)));
}

TEST_F(CalArrays, RewritesThePartBetweenTheLimits)
{
    // The lower limit is 2 throughout, so index 1 keeps its 0. With points 3 and 5, index 2 takes
    // the first value and 6 the last; index 4 becomes 10 + 11 / 2 = 15.5, stored as 16. Without
    // interpolation 10 is held through index 5 and 21 starts at 6.
    const Values index{1, 2, 3, 4, 5, 6, 7};
    const struct {
        Values newIndex;
        Values newValues;
        double upperLimit;
        bool interpolate;
        Values result;
    } cases[] = {
        {{4}, {50}, 6, true, {0, 50, 50, 50, 50, 50, 0}},
        {{3, 5}, {10, 21}, 6, true, {0, 10, 10, 16, 21, 21, 0}},
        {{3, 5}, {10, 21}, 6, false, {0, 10, 10, 10, 10, 21, 0}},
        {{3, 5}, {10, 21}, 4.5, true, {0, 10, 10, 10, 0, 0, 0}}, // a point beyond the limit is not aimed at
    };
    for (const auto& row : cases) {
        Values current(7);
        stored() = current;
        EXPECT_TRUE(Utils::writeCalArrayUsingIndex("RF: X", current, row.newValues, row.newIndex, index, 2,
                                                   row.upperLimit, row.interpolate));
        // The caller's copy is updated together with the store, so the two stay equal.
        EXPECT_EQ(stored(), row.result);
        EXPECT_EQ(current, row.result);
    }

    // One element over the limit. All its index values are 0 and lie within the limits 0 to 1, so
    // a rewrite that went ahead would leave fives.
    Values tooLong(2001);
    stored() = tooLong;
    EXPECT_FALSE(Utils::writeCalArrayUsingIndex("RF: X", tooLong, Values{5}, Values{0}, tooLong, 0, 1, true));
    EXPECT_THAT(stored(), Each(0.0));
}

TEST(MidVernier, FallsWithFrequencyAndStepsAtThreeGigahertz)
{
    // The first two points fall 1.75 over 1.05 GHz, a slope that would reach about -7.83 at 3 GHz.
    // The expected -10 puts 3 GHz itself on the upper side of the step.
    EXPECT_EQ(Utils::getMIDVernier(100e6), -3.0);
    EXPECT_EQ(Utils::getMIDVernier(1.15e9), -4.75);
    EXPECT_EQ(Utils::getMIDVernier(3e9), -10.0);
    EXPECT_EQ(Utils::getMIDVernier(4e9), -12.5);
}

TEST_F(CalArrays, LoadsTheTemperatureDacFromTheAttenuatorStatesArray)
{
    // The element at position 1 is the one to load; the 0 before it would reveal a wrong position.
    // 11.9 is cut to 11, not rounded.
    host.arrays["RF: ATTEN BYPASS TC"] = {0, 11.9};
    host.arrays["RF: ATTEN 0DB ANALOG TC"] = {0, 22};
    host.arrays["RF: ATTEN 30DB TC"] = {0, 33};
    for (const int step : {-1, 0, 6, 7}) { // the last has no array
        Utils::setTCdac(1, step);
    }
    EXPECT_THAT(host.calls.only({"setLatch"}),
                ElementsAre(R"(setLatch("RF: ALC_TC_ADJ_DAC", 11))", R"(setLatch("RF: ALC_TC_ADJ_DAC", 22))",
                            R"(setLatch("RF: ALC_TC_ADJ_DAC", 33))"));
}

TEST_F(CalArrays, NamesTheArraysOfAMicrowaveInstrument)
{
    // The fitted board decides the prefix. Step -1 names the 0DB array here, whereas on the RF
    // instrument above it loaded from the BYPASS array.
    host.boards = {"MW"};
    Utils::ArrayName name;
    EXPECT_STREQ(Utils::getAttenCalArrayName(-1, name), "MW: ATTEN 0DB");
    EXPECT_STREQ(Utils::getAttenCalArrayName(6, name), "MW: ATTEN 30DB");
    name = Utils::ArrayName{"GAIN"};
    EXPECT_STREQ(Utils::getCalArrayName(name), "MW: GAIN");
}

TEST_F(CalArrays, AWorkingCopyIsReadChangedAndWrittenBack)
{
    CalArray<4> array{"RF: X"};
    // Stops the test on failure, because the lines below change and write back what was read.
    ASSERT_TRUE(array.readExactly(3));
    array[1] = 20;
    EXPECT_TRUE(array.write());
    EXPECT_THAT(stored(), ElementsAre(1, 20, 3));

    // Fills the fourth and last place, so the next append is refused. The copy is now longer than
    // the stored 3, and a plain write fails until resizing is allowed.
    EXPECT_TRUE(array.append(4));
    EXPECT_FALSE(array.append(5));
    EXPECT_FALSE(array.write());
    EXPECT_TRUE(array.write(CalArrayBase::Resize::Yes));
    EXPECT_THAT(stored(), ElementsAre(1, 20, 3, 4));
}

TEST_F(CalArrays, FrequenciesAreHeldInHertzAndNeverStoredSo)
{
    CalArray<4> index{"RF: X"};
    ASSERT_TRUE(index.readFrequencies());
    // The stored 3 is multiplied by 1000 on reading. Writing the copy back would put the scaled
    // numbers in the store, so it is refused.
    EXPECT_EQ(index[2], 3000);
    EXPECT_FALSE(index.write());
    EXPECT_THAT(stored(), ElementsAre(1, 2, 3));
}

TEST_F(CalArrays, AnUnusableArrayIsRefusedAndCannotBeWrittenBack)
{
    // Supplies the length, 3, that the arrays below must match.
    CalArray<4> index{"RF: X"};
    ASSERT_TRUE(index.read());
    const std::pair<Values, const char*> cases[] = {
        {{}, "Calibration array is empty: RF: Y"},
        {{1, 2}, "has 2 elements where 3 are needed: RF: Y"},
        {{1, 2, 3, 4, 5}, "Too many elements reading calibration array: RF: Y"},
        {{1, INFINITY, 3}, "holds a value that is not finite: RF: Y"},
    };
    // A fresh copy for each row keeps an earlier failure from influencing the next one.
    for (const auto& [values, logged] : cases) {
        host.arrays["RF: Y"] = values;
        CalArray<4> array{"RF: Y"};
        EXPECT_FALSE(array.readAlong(index));
        EXPECT_THAT(host.log, HasSubstr(logged));
        // Three of the rows begin with 1, so a 0 here shows that a failed read leaves no partial
        // data behind.
        EXPECT_EQ(array[0], 0.0);
        EXPECT_FALSE(array.write(CalArrayBase::Resize::Yes));
        EXPECT_EQ(host.arrays["RF: Y"], values);
    }
    EXPECT_FALSE(index.readExactly(2));
}

TEST(AskNumber, ANumberThatDoesNotComeBackIsLoggedAndIsNotZero)
{
    ScriptedHost host;
    // Replies are handed out in order, one per query: a number, an empty reply and a text without
    // a number.
    host.source.replies["POW?"] = {"-1.25E+001\n", "", "none\n"};
    EXPECT_EQ(askNumber("POW?"), -12.5);
    EXPECT_EQ(host.log, "");
    EXPECT_EQ(askNumber("POW?"), std::nullopt);
    EXPECT_EQ(askInteger("POW?"), std::nullopt);
    EXPECT_THAT(host.log, HasSubstr("The instrument gave no number for: POW?"));

    // Zero and negative replies are valid numbers but not usable as a maximum frequency, so they
    // count as no answer, like the empty one.
    host.source.replies["FREQ:CENT? MAX"] = {"+6E9\n", "+0\n", "-1\n", ""};
    EXPECT_EQ(askMaxFrequency(), 6e9);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(askMaxFrequency(), std::nullopt);
    }
}

TEST(GuardedArrays, StartAtZeroAndNoticeAWritePastTheEnd)
{
    EXPECT_TRUE(SmartDoubleArray{0}.checkValid());

    // The index 3 used below is one past the last column. That write has to be noticed by row 1's
    // check without disturbing row 0's.
    SmartDouble2DArray table{2, 3};
    double* row = table[1];
    EXPECT_EQ(Values(row, row + table.getNumCols()), Values(3, 0.0));
    row[2] = 1.0;
    EXPECT_TRUE(table[1].checkValid());
    row[3] = 1.0;
    EXPECT_FALSE(table[1].checkValid());
    EXPECT_TRUE(table[0].checkValid());

    // Row 2 does not exist, and writing through it must not land in row 1.
    table[2].values()[2] = 5.0; // no such row
    EXPECT_EQ(row[2], 1.0);
}
