/*
 * Checks how a measured value is judged against its limits, laid out as a fixed-width line,
 * stored, and turned into an operator prompt. The functions under test take no host argument, so a
 * test that needs flags, limits or answers creates a ScriptedHost and fills it before the call.
 * What the calls did is then read back from its log, report, records and prompts.
 */
#include "framework/utils/CalTestUtils.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <cmath>

using testing::ElementsAre;
using testing::EndsWith;
using testing::FieldsAre;
using testing::IsEmpty;

namespace {

const CalTestParameters kRoutine{103, "Digital Voltages", RECOVER_NONE, false};

// The members start as true so that a false written by the call can be told from one that was
// never written.
struct Answers {
    bool repeatCond = true;
    bool repeatTest = true;
    bool abort = true;
};

// Uses the overload that finds its limits by routine number and index, so a test scripts
// host.limits for 103 first, or leaves them out on purpose.
Answers pauseAt(int index, double datum)
{
    Answers answers;
    CalTestUtils::testPauseForFlag(kRoutine, index, datum, "+5V", answers.repeatCond, answers.repeatTest,
                                   answers.abort);
    return answers;
}

} // namespace

TEST(Verdicts, TheLimitsThemselvesPassAndNotANumberFails)
{
    // NaN compares false with everything, so a check for "below the lower or above the upper
    // limit" would let it pass. The datum has to be shown to lie inside.
    for (const auto& [datum, passes] : {std::pair<double, bool>{1.0, true},
                                        {2.0, true},
                                        {0.999, false},
                                        {2.001, false},
                                        {INFINITY, false},
                                        {NAN, false}}) {
        ScriptedHost host;
        host.flags["StopOnFail"] = "ON";
        host.limits[{103, 0}] = {1.0, 2.0};
        EXPECT_EQ(CalTestUtils::testCompare(103, 0, datum, "+5V"), passes) << datum;
        EXPECT_THAT(host.log, EndsWith(passes ? "    \n" : " ** \n")) << datum;
        EXPECT_EQ(CalTestUtils::testRecord(datum, 1.0, 2.0, "+5V"), passes) << datum;
        EXPECT_EQ(host.report + "\n", host.log);
        pauseAt(0, datum);
        EXPECT_EQ(host.prompts.empty(), passes) << datum;
    }
}

TEST(Verdicts, TheRecordLineGivesUpDigitsToKeepItsColumns)
{
    CalTestUtils::RecordLine line;
    // The columns are 30, 12, 10 and 10 characters wide, with four more for the mark. At six
    // digits -1.23457e-05 would fill all 12 and touch the next column, so the datum drops to five
    // digits and the lower limit to three.
    EXPECT_STREQ(CalTestUtils::generateRecordString(1.23456789, 1.0, 2.5, "Fan", line),
                 "Fan                           1.23457     1         2.5           ");
    EXPECT_STREQ(CalTestUtils::generateRecordString(-1.23456789e-5, -1.23456789e-5, -1.0,
                                                    "A name that is too long for its column", line),
                 "A name that is too long for i -1.2346e-05 -1.23e-05 -1         ** ");
}

TEST(Verdicts, ScaledLimitsAreANominalValueAndADelta)
{
    ScriptedHost host;
    host.limits[{403, 1}] = {10.0, 0.5};
    // With a scale of 3 the range is 8.5 to 11.5 and the datum lies on the limit; with 2 it is 9
    // to 11.
    EXPECT_TRUE(CalTestUtils::testCompare_deltaScale(403, 1, 11.5, "TC", 3.0));
    EXPECT_FALSE(CalTestUtils::testCompare_deltaScale(403, 1, 11.5, "TC", 2.0));
    // True means here that a record was stored, not that it passed: 11.5 is above the stored limit
    // of 11.
    EXPECT_TRUE(CalTestUtils::testRecord_deltaScale(403, 1, 11.5, "TC", 2.0));
    EXPECT_THAT(host.records, ElementsAre(FieldsAre("TC", 11.5, 9.0, 11.0)));
}

TEST(Verdicts, ARecordWithoutLimitsFails)
{
    ScriptedHost host;
    host.flags["StopOnFail"] = "ON";
    EXPECT_FALSE(CalTestUtils::testCompare(103, 0, 0.0, "+5V"));
    EXPECT_FALSE(CalTestUtils::testCompare_deltaScale(103, 0, 0.0, "+5V", 1.0));
    EXPECT_FALSE(CalTestUtils::testRecord_deltaScale(103, 0, 0.0, "+5V", 1.0));
    EXPECT_FALSE(CalTestUtils::testRecord(103, 0, 5.0, "+5V"));
    // The 5.0 is the datum of the last call, so the three calls before it fail without a message.
    EXPECT_EQ(host.log, "Test limits not found: +5V: 5.000000.\n");
    EXPECT_THAT(host.records, IsEmpty());

    pauseAt(0, 5.0);
    EXPECT_THAT(host.prompts.at(0).message, EndsWith("Datum: 5           \nTest limits do not exist!!!\n"));
}

TEST(Pause, FollowsTheTwoFlags)
{
    // With limits of 1 and 2, 9.0 fails and 1.5 passes. StopOnFail at ON pauses for the failure
    // alone, while InteractiveDebug at MEDIUM or StopOnFail at LOW pauses for a passing datum too.
    const struct {
        const char* interactiveDebug;
        const char* stopOnFail;
        double datum;
        bool pauses;
    } cases[] = {
        {"LOW", "OFF", 9.0, false},   {"LOW", "ON", 1.5, false}, {"OFF", "ON", 9.0, true},
        {"MEDIUM", "OFF", 1.5, true}, {"OFF", "LOW", 1.5, true},
    };
    for (const auto& [interactiveDebug, stopOnFail, datum, pauses] : cases) {
        ScriptedHost host;
        host.limits[{103, 0}] = {1.0, 2.0};
        host.flags = {{"InteractiveDebug", interactiveDebug}, {"StopOnFail", stopOnFail}};
        EXPECT_THAT(pauseAt(0, datum), FieldsAre(false, false, false));
        EXPECT_EQ(!host.prompts.empty(), pauses) << interactiveDebug << " " << stopOnFail;
    }
}

TEST(Pause, ShowsTheRecordAndTakesTheAnswer)
{
    ScriptedHost host;
    host.limits[{103, 0}] = {4.9, 5.1};
    host.flags["StopOnFail"] = "ON";
    // Answers count the buttons from 1, so 2 is "Repeat Cond", 3 "Repeat Test" and 4 "Abort"; each
    // prompt uses up one.
    host.answers = {2, 3, 4};
    EXPECT_THAT(pauseAt(0, 4.1), FieldsAre(true, false, false));
    EXPECT_THAT(pauseAt(0, 4.1), FieldsAre(false, true, false));
    EXPECT_FALSE(CalTestUtils::getAbortStatus());

    Answers answers;
    // The overload with explicit limits has to show the same prompt as the lookup by index.
    CalTestUtils::testPauseForFlag(kRoutine, 4.1, 4.9, 5.1, "+5V", answers.repeatCond, answers.repeatTest,
                                   answers.abort);
    EXPECT_THAT(answers, FieldsAre(false, false, true));
    EXPECT_TRUE(CalTestUtils::getAbortStatus());
    EXPECT_THAT(host.source.sent, ElementsAre(":DIAG:FPANEL:ABORT"));

    EXPECT_THAT(host.prompts, testing::Each(FieldsAre("Test is paused...\n"
                                                      "-------------------------------------\n"
                                                      "103  Digital Voltages\n"
                                                      "+5V\n"
                                                      "-------------------------------------\n"
                                                      "Datum: 4.1         \n"
                                                      "Lower Limit: 4.9       \n"
                                                      "Upper Limit: 5.1       \n"
                                                      "Test Status:  FAIL\n",
                                                      ElementsAre("Cont", "Repeat Cond", "Repeat Test", "Abort", ""))));
}
