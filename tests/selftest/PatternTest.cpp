/*
 * Runs the pass and record loop against a scripted host whose flags, limits, pause answers and
 * abort replies are set beforehand. The fixture's measurements take their values from a queue of
 * readings, and the host keeps the calls, records and verdicts that the expectations compare
 * afterwards. The last two tests use the same host for guards that restore saved state and for the
 * settling wait, which is timed on the host's own clock.
 */
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"
#include "selftest/pattern/SettleWait.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

namespace {

enum Button { kCont = 1, kRepeatCond, kRepeatTest, kAbort };

/// A self-test whose records pass from 1 to 2, and which pauses at a failure.
class Pattern : public testing::Test {
protected:
    Pattern()
    {
        // With this flag a record outside its limits pauses, and the pause takes its reply from
        // host.answers.
        host.flags["StopOnFail"] = "ON";
        // The keys are test number and record index: for both records of test 7, 9.0 fails and 1.1
        // passes.
        host.limits[{7, 0}] = host.limits[{7, 1}] = {1.0, 2.0};
    }

    double nextReading()
    {
        // at() throws on an empty queue, so a measurement beyond the script fails the test instead
        // of reading past the end.
        const double reading = readings.at(0);
        readings.pop_front();
        return reading;
    }

    /// Two records with a progress report after each.
    void run()
    {
        runPasses(test, [&](Pass& pass) {
            for (const int index : {0, 1}) {
                pass.record(index, "record", [&] { return nextReading(); });
                pass.progress(index + 1, 2);
            }
        });
        EXPECT_THAT(readings, IsEmpty());
    }

    std::vector<double> recorded() const
    {
        std::vector<double> values;
        for (const auto& record : host.records) {
            values.push_back(record.value);
        }
        return values;
    }

    ScriptedHost host;
    // Must stay below host, because members are built in order of declaration and this one calls
    // host.fi().
    const Routine test{host.fi(), 7, "Pattern"};
    std::deque<double> readings;
};

} // namespace

TEST_F(Pattern, ARepeatedRecordIsReportedOnceAndItsFailedAttemptCounts)
{
    // 9.0 fails record 0, its repeat takes 1.1 and record 1 takes 1.2, so the failed verdict comes
    // from an attempt that is not reported.
    readings = {9.0, 1.1, 1.2};
    host.answers = {kRepeatCond};
    run();
    EXPECT_THAT(recorded(), ElementsAre(1.1, 1.2));
    EXPECT_THAT(host.verdicts, ElementsAre(OPERATION_FAILED));
}

TEST_F(Pattern, ARepeatedTestSkipsTheRestAndStartsAfresh)
{
    readings = {9.0, 1.1, 1.2};
    host.answers = {kRepeatTest};
    run();
    EXPECT_THAT(recorded(), ElementsAre(9.0, 1.1, 1.2));
    EXPECT_THAT(host.verdicts, ElementsAre(OPERATION_FAILED, OPERATION_PASSED));
    // The cut-short first pass still runs its progress reports up to 100, hence one for each pass.
    EXPECT_EQ(host.calls.count("setProgress(100)"), 2);
}

TEST_F(Pattern, ARecordWithoutLimitsFailsThePassButDoesNotEndIt)
{
    host.limits.erase({7, 0});
    readings = {1.1, 1.2};
    run();
    EXPECT_THAT(recorded(), ElementsAre(1.2));
    EXPECT_THAT(host.verdicts, ElementsAre(OPERATION_FAILED));
}

TEST_F(Pattern, AnAbortAtThePauseSkipsTheRest)
{
    readings = {9.0};
    host.answers = {kAbort};
    run();
    EXPECT_THAT(recorded(), ElementsAre(9.0));
    EXPECT_THAT(host.verdicts, ElementsAre(OPERATION_ABORTED));
}

TEST_F(Pattern, NoPassFollowsAnAbortedOne)
{
    readings = {9.0};
    host.answers = {kRepeatTest};
    // The key reads as pressed only once, so the abort has to outlast both the later 0 and the
    // answer that asks for a repeat.
    host.source.replies[":DIAG:FPANEL:ABORT?"] = {"0\n", "1\n", "0\n"};
    run();
    EXPECT_THAT(host.verdicts, ElementsAre(OPERATION_ABORTED));
}

TEST_F(Pattern, LaterRecordsGetTheReadingWithoutItsTerm)
{
    // The term 1.0 is added for the report and the limits, giving 1.5, while the caller gets the
    // bare 0.5.
    runPasses(test, [&](Pass& pass) { EXPECT_EQ(pass.record(0, "warm", 1.0, [] { return 0.5; }), 0.5); });
    EXPECT_THAT(host.records, ElementsAre(FieldsAre("warm", 1.5, 1.0, 2.0)));
    EXPECT_THAT(host.verdicts, ElementsAre(OPERATION_PASSED));
}

TEST_F(Pattern, AnInterruptedMeasurementIsNeitherJudgedNorReported)
{
    host.source.replies[":DIAG:FPANEL:ABORT?"] = {"0\n", "1\n"};
    runPasses(test, [&](Pass& pass) { pass.recordInterruptible(0, "long", [&] { return !pass.progress(10.0); }); });
    EXPECT_EQ(host.calls.count("getTestLimits"), 0);
    EXPECT_THAT(host.verdicts, ElementsAre(OPERATION_ABORTED));
}

TEST_F(Pattern, GuardsCanRestoreInTheOrderInWhichTheySaved)
{
    constexpr std::array latchList{"RF: ATTEN"};
    {
        // The inner scope makes the guards restore before the calls are compared; plain locals
        // would restore in reverse order.
        const SavedInOrder<SavedFrequency, SavedLatches> saved{*host.fi(), latchList};
    }
    EXPECT_THAT(host.calls.only({"getOutput", "setOutput", "readLatch", "setLatch"}),
                ElementsAre("getOutputFrequency()", "readLatch(\"RF: ATTEN\")", testing::StartsWith("setOutputFreq"),
                            "setLatch(\"RF: ATTEN\", 0)"));
}

TEST_F(Pattern, TheSettleWaitReadsPairsUntilOneAgreesOrItGivesUp)
{
    // Each pair costs 100 ms and the end 7 ms. From 4.0 to 5.0 is exactly 25 percent, which does
    // not agree, so a second pair is read: 207. Zeros never agree, and a tryLimit of 2 allows two
    // more pairs after the first: 307.
    constexpr SettleWait wait{.intervalMsec = 100, .tolerancePercent = 25.0, .tryLimit = 2, .finalMsec = 7};
    const struct {
        std::deque<double> readings;
        int waitedMsec;
    } cases[] = {{{-4.0, -4.5}, 107}, {{4.0, 5.0, 4.0, 3.5}, 207}, {{0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, 307}};
    host.points["RF: ALC_DET"] = [&] { return nextReading(); };
    for (const auto& row : cases) {
        readings = row.readings;
        host.clockMsec = 0;
        waitUntilSettled(*host.fi(), wait, "RF: ALC_DET");
        EXPECT_EQ(host.clockMsec, row.waitedMsec);
        EXPECT_THAT(readings, IsEmpty());
    }
}
