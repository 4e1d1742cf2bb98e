/*
 * Holds the begin and end steps of routines to their verdicts, log texts and order of host calls.
 * Each test scripts a ScriptedHost with replies and flags, calls the static CalTestUtils
 * functions, and then reads what the host noted. The abort and progress state lives in
 * CalTestUtils rather than in a test: an end step clears the abort, and a begin step resets the
 * progress.
 */
#include "framework/utils/CalTestUtils.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <deque>
#include <string>

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

namespace {

const CalTestParameters kRoutine{301, "IQ", RECOVER_NONE, false};

} // namespace

TEST(BeginEnd, AnAbortOverrulesASelfTestsPassAndEndsWithIt)
{
    ScriptedHost host;
    EXPECT_TRUE(CalTestUtils::selfTestBegin(kRoutine));
    // The first poll sees the abort and the second does not, yet both steps return true: once
    // seen, an abort stays until the end step.
    host.source.replies[":DIAG:FPANEL:ABORT?"] = {"1\n", "0\n"};
    EXPECT_TRUE(CalTestUtils::incPercentComplete());
    EXPECT_TRUE(CalTestUtils::incPercentComplete());
    CalTestUtils::selfTestEnd(kRoutine, true);
    EXPECT_THAT(host.log, HasSubstr("****** ABORT REQUESTED ******"));
    EXPECT_THAT(host.log, EndsWith("FAIL"));

    // These ends follow without a new begin. The pass shows that the first end cleared the abort,
    // which would otherwise overrule this verdict as well.
    CalTestUtils::selfTestEnd(kRoutine, true);
    CalTestUtils::selfTestEnd(kRoutine, false);
    EXPECT_THAT(host.verdicts, ElementsAre(OPERATION_ABORTED, OPERATION_PASSED, OPERATION_FAILED));
}

TEST(BeginEnd, AnAdjustmentsArraysAreStoredOnlyAfterAPassOrOnRequest)
{
    // The defaults describe a failed routine that asked for its arrays to be stored, so each case
    // names just what differs from that.
    struct Ending {
        const char* what;
        bool passed = false;
        bool flush = true;
        bool aborted = false;
        bool flushOnFail = false;
        bool storeWorks = true;
    };
    const struct {
        Ending ending;
        // `stores` counts the attempts to store, failed ones included; `reloads` counts the LOAD
        // commands sent. In every case but the pass kept in RAM exactly one of them happens,
        // except that a failed store is followed by a reload.
        int stores;
        int reloads;
        std::string status;
    } cases[] = {
        {{.what = "pass", .passed = true}, 1, 0, "PASS"},
        {{.what = "pass, kept in RAM", .passed = true, .flush = false}, 0, 0, "PASS"},
        {{.what = "the store fails", .passed = true, .storeWorks = false}, 1, 1, "FAIL"},
        {{.what = "failure"}, 0, 1, "FAIL"},
        {{.what = "failure, kept", .flushOnFail = true}, 1, 0, "FAIL"},
        {{.what = "abort", .passed = true, .aborted = true, .flushOnFail = true}, 0, 1, "FAIL"},
    };
    for (const auto& [ending, stores, reloads, status] : cases) {
        SCOPED_TRACE(ending.what);
        ScriptedHost host;
        host.storeWorks = ending.storeWorks;
        host.flags["CalFlushOnFail"] = ending.flushOnFail ? "ON" : "OFF";
        if (ending.aborted) {
            CalTestUtils::setAbortStatus();
        }
        // The return value tells whether storing went wrong, not whether the routine passed: a
        // failed or aborted adjustment still returns true.
        EXPECT_EQ(CalTestUtils::calTestEnd(kRoutine, ending.passed, false, false, ending.flush), ending.storeWorks);

        EXPECT_EQ(host.calls.count("storeCalArrays"), stores);
        EXPECT_EQ(host.calls.count("sendScpi(\"SERV:PROD:CAL:LOAD"), reloads);
        // An aborted adjustment reports OPERATION_FAILED, unlike a self-test, which reports
        // OPERATION_ABORTED.
        EXPECT_THAT(host.verdicts, ElementsAre(status == "PASS" ? OPERATION_PASSED : OPERATION_FAILED));
        EXPECT_THAT(host.report, EndsWith("\nTest Status for IQ: " + status));
        EXPECT_THAT(host.log, EndsWith(status));
        EXPECT_FALSE(CalTestUtils::getAbortStatus());
    }
}

TEST(BeginEnd, ARefreshIsWaitedForAndFollowedByAPreset)
{
    ScriptedHost host;
    CalTestUtils::calTestEnd(kRoutine, false, false, true, true);
    // The routine failed, so the LOAD comes first. The verdict goes out before the refresh, and
    // the preset waits until *OPC? and the delay are through.
    EXPECT_THAT(host.calls.only({"sendScpi(\"SERV", "sendScpi(\"*OPC", "operationFinished", "delayMsec", "preset"}),
                ElementsAre(HasSubstr("LOAD"), HasSubstr("operationFinished"), HasSubstr("REFR"), HasSubstr("*OPC?"),
                            "delayMsec(100)", "presetInstrument()"));
}

TEST(BeginEnd, OlderFirmwareHasOneErrorQueueAndTheOldestCannotCountIt)
{
    const struct {
        int major;
        int minor;
        int queueSwitches;
        const char* errorQuery;
    } cases[] = {{1, 10, 0, "*STB?"},
                 {1, 11, 0, "SYST:ERR:COUN?"},
                 {1, 30, 0, "SYST:ERR:COUN?"},
                 {1, 31, 2, "SYST:ERR:COUN?"},
                 {2, 0, 2, "SYST:ERR:COUN?"}};
    for (const auto& [major, minor, queueSwitches, errorQuery] : cases) {
        ScriptedHost host;
        host.firmwareMajor = major;
        host.firmwareMinor = minor;
        // One reply serves both queries: +4 is a count of four errors, and in a SCPI status byte
        // the bit of value 4 says that the error queue holds something. The begin step meets +4
        // and returns false, the end step meets +0.
        host.source.replies[errorQuery] = {"+4\n", "+0\n"};
        EXPECT_FALSE(CalTestUtils::calTestBegin(kRoutine, true)) << minor;
        EXPECT_TRUE(CalTestUtils::calTestEnd(kRoutine, true, false, false, false)) << minor;
        EXPECT_EQ(host.calls.count("sendScpi(\"SYST:ERROR:QUEUE"), queueSwitches) << minor;
    }
}

TEST(BeginEnd, AnErrorQueueThatNeverEmptiesIsListedThirtyDeep)
{
    ScriptedHost host;
    host.source.replies["SYST:ERR:COUN?"] = {"+35\n"};
    // The single reply is given again for every query. Its %s must reach the log unchanged, so the
    // entry may not be used as a format string.
    host.source.replies["SYST:ERR?"] = {"-100,\"%s\"\n"};
    EXPECT_TRUE(CalTestUtils::checkInstErrors());
    EXPECT_THAT(host.log, HasSubstr("Error  1: -100,\"%s\"\n"));
    EXPECT_THAT(host.log, EndsWith("Error 30: -100,\"%s\"\n"));
    EXPECT_EQ(host.calls.count("sendScpi(\"SYST:ERR?\""), 30) << "an entry read is an entry listed";
}

TEST(BeginEnd, TheEndListsTheErrorsThatTheBeginLeftQueued)
{
    ScriptedHost host;
    std::deque<std::string> queue;
    for (int code = 201; code <= 235; ++code) {
        queue.push_back(std::to_string(-code) + ",\"Execution error\"\n");
    }
    queue.push_back("+0,\"No error\"\n");
    host.source.replies["SYST:ERR?"] = queue;
    // The begin step is told of 35 errors but lists 30, -201 to -230. The end step is told of the
    // 5 that remain and starts numbering again at 1 with -231.
    host.source.replies["SYST:ERR:COUN?"] = {"+35\n", "+5\n", "+0\n"};

    CalTestUtils::selfTestBegin(kRoutine);
    EXPECT_THAT(host.log, EndsWith("Error 30: -230,\"Execution error\"\n"));
    CalTestUtils::selfTestEnd(kRoutine, true);
    EXPECT_THAT(host.log, HasSubstr("Error  1: -231,\"Execution error\"\n"));
    // Each code must be in the log exactly once: a second find from just past the first hit has to
    // come up empty.
    for (int code = 201; code <= 235; ++code) {
        const std::string entry = std::to_string(-code) + ",";
        const std::size_t first = host.log.find(entry);
        EXPECT_TRUE(first != std::string::npos && host.log.find(entry, first + 1) == std::string::npos) << code;
    }
}

TEST(BeginEnd, AsksForTheFrequencyRangeAndWaits)
{
    ScriptedHost host;
    host.source.replies["FREQ:CENT? MIN"] = {"+1.00000000E+005\n"};
    EXPECT_EQ(CalTestUtils::getDutMinFreq(), 100e3);
    // No reply is scripted for the upper limit, and the answer is then 0.0.
    EXPECT_EQ(CalTestUtils::getDutMaxFreq(), 0.0);
    CalTestUtils::waitMsec(7);
    EXPECT_EQ(host.clockMsec, 7);
}

TEST(Progress, DropsTheFractionAndStopsAtItsCeiling)
{
    ScriptedHost host;
    // The sum runs 20.5, 41.0, 61.5 and is held at 50. The fraction is dropped just for the host,
    // as the second step shows 41 and not 40.
    CalTestUtils::setPercentCompleteMax(50.0);
    CalTestUtils::setPercentCompleteInc(20.5);
    for (int step = 0; step < 3; ++step) {
        EXPECT_FALSE(CalTestUtils::incPercentComplete());
    }
    EXPECT_EQ(CalTestUtils::getPercentComplete(), 50.0);
    // The begin step resets the increment along with the ceiling: the next step shows 1, not 20.
    CalTestUtils::selfTestBegin(kRoutine);
    EXPECT_EQ(CalTestUtils::getPercentCompleteMax(), 100.0);
    CalTestUtils::incPercentComplete();
    CalTestUtils::incPercentComplete(250.0);
    EXPECT_THAT(host.calls.only({"setProgress"}), ElementsAre("setProgress(20)", "setProgress(41)", "setProgress(50)",
                                                              "setProgress(0)", "setProgress(1)", "setProgress(100)"));
}
