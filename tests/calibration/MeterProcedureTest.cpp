// The power-meter adjustments against a scripted host: their dialogs, commands and failure roads.

#include "calibration/power/CalFlatness.h"
#include "calibration/power/CalInstallationPowerCheck.h"
#include "calibration/power/CalPMCal.h"
#include "calibration/power/CalPMZero.h"
#include "calibration/power/UserVerify.h"
#include "framework/utils/CalTestUtils.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

namespace {

constexpr const char* kAbortPoll = ":DIAG:FPANEL:ABORT?";
constexpr const char* kMaxFrequency = "FREQ:CENT? MAX";
constexpr const char* kPrimaryQueue = "SYST:ERROR:QUEUE PRIMARY";
constexpr const char* kVerifyAborted = "DIAG:ERR:REP 'Err_Cal_Power_Verify_Aborted'";
constexpr const char* kVerifyFailure = "DIAG:ERR:REP 'Err_Cal_Power_Verify_Failure'";
constexpr const char* kSynthEdges = "RF: SYNTH BANDCROSS FREQ";
constexpr const char* kFilterEdges = "BB: RF FILTER FREQ KHZ";

/// A 6 GHz instrument at -10 dBm with two flatness points, and a meter that reads 7 dBm.
struct Bench : ScriptedHost {
    Bench()
    {
        source.replies[kMaxFrequency] = {"+6E9\n"};
        source.replies[":POW?"] = {"-1.0E+001\n"};
        source.replies[":CORR:FLAT:POIN?"] = {"+2\n"};
        source.replies[":CORR:FLAT:FREQ? 1"] = {"+1E9\n"};
        source.replies[":CORR:FLAT:FREQ? 2"] = {"+2E9\n"};
        // Band edges are in kHz: 2, 3.2 and 4 GHz.
        arrays[kSynthEdges] = {2e6, 3.2e6, 4e6};
        meter.replies["*OPC?"] = {"1\n"};
        // 7 dBm is the level the installation check expects, so it passes unscripted. UserVerify
        // sets -12 and 10 dBm and finds this reading out of tolerance at both.
        meter.replies["FETC1?"] = meter.replies["FETC2?"] = {"7.0\n"};
        fitSensor("J100\n");
    }

    // Both identity queries get the same answer, so the model is the same whichever one a routine
    // asks.
    void fitSensor(const char* model) { meter.replies["*IDN?"] = meter.replies["SERV:SENS:TYPE?"] = {model}; }

    /// A settled measurement reads twice.
    void settlesAt(std::initializer_list<const char*> readings)
    {
        // Replaces the whole script of channel A: {"-12", "10"} becomes -12, -12, 10, 10. Anything
        // put into FETC1? before this call is lost, so a fault in the readings must be injected
        // after it.
        auto& replies = meter.replies["FETC1?"] = {};
        for (const char* reading : readings) {
            replies.insert(replies.end(), 2, reading);
        }
    }

    // With no argument this uses the adjustment's one-argument constructor, otherwise it passes
    // the channel on. The checks here hold for each run, however it ends: one verdict, no abort
    // status left to spoil the next run, and the primary error queue selected last. The verdict is
    // returned; what run() itself gave is kept in result.
    template <class Adjustment, class... Number>
    OperationStatusEnum run(Number... number)
    {
        verdicts.clear();
        result = Adjustment{fi(), number...}.run();
        EXPECT_EQ(verdicts.size(), 1U);
        EXPECT_FALSE(CalTestUtils::getAbortStatus());
        EXPECT_EQ(commands("SYST:ERROR:QUEUE").back(), kPrimaryQueue);
        return verdicts.at(0);
    }

    // Matches by prefix, in the order sent. Nothing here empties source.sent between runs, so on a
    // bench used more than once the list covers all its runs so far.
    std::vector<std::string> commands(const char* beginning) const
    {
        std::vector<std::string> found;
        std::copy_if(source.sent.begin(), source.sent.end(), std::back_inserter(found),
                     [&](const std::string& command) { return command.starts_with(beginning); });
        return found;
    }

    // Starts at neither 1 nor 0, the values the installation check gives for a pass and for
    // anything else.
    int result = -1;
};

struct Fault {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture. They reach the bench through their
    // argument and the command texts through the constants above.
    void (*inject)(Bench&);
};

} // namespace

TEST(MeterAdjustments, TheOneArgumentFormsUseChannelA)
{
    Bench bench;
    const auto title = [](const Routine& routine) {
        return std::to_string(routine.getCalTestNumber()) + " " + routine.getCalTestParameters().getName();
    };
    EXPECT_EQ(title(CalFlatness{bench.fi()}), "102 Flatness Calibration");
    EXPECT_EQ(title(CalPMZero{bench.fi()}), "103 Power Sensor Zero");
    EXPECT_EQ(title(CalPMCal{bench.fi()}), "104 Power Sensor Cal");
    EXPECT_EQ(title(UserVerify{bench.fi()}), "110 Power Accuracy Verify");

    EXPECT_EQ(bench.run<CalPMZero>(), OPERATION_PASSED);
    EXPECT_THAT(bench.meter.sent, Contains("CAL1:ZERO:AUTO ONCE"));
    EXPECT_EQ(bench.calls.count("operationStarted(103)"), 2);
    // The third button is the one that confirms the hook-up.
    EXPECT_THAT(bench.prompts.at(0).buttons, ElementsAre("", "", "DONE", "", ""));
}

TEST(MeterAdjustments, ADeclinedHookUpEndsThemBeforeTheMeterIsTouched)
{
    Bench bench;
    // One refusal for each of the four runs.
    bench.answers = {2, 2, 2, 2};
    EXPECT_EQ(bench.run<CalFlatness>(), OPERATION_FAILED);
    EXPECT_EQ(bench.run<CalPMCal>(), OPERATION_FAILED);
    EXPECT_EQ(bench.calls.count("presetInstrument"), 0);
    EXPECT_EQ(bench.run<CalPMZero>(), OPERATION_FAILED);
    // The count covers all the runs so far, so the one preset belongs to CalPMZero, which presets
    // before it asks. The installation check differs in another way: it calls a refusal an abort,
    // not a failure.
    EXPECT_EQ(bench.calls.count("presetInstrument"), 1);
    EXPECT_EQ(bench.run<CalInstallationPowerCheck>(), OPERATION_ABORTED);
    EXPECT_EQ(bench.calls.count("connectRemote"), 0);
}

TEST(MeterAdjustments, AWSeriesSensorHasNoChannelBAndNeedsNoCalibration)
{
    Bench bench;
    bench.fitSensor("W7701\n");
    EXPECT_EQ(bench.run<CalPMZero>(SENSOR_ZERO_A), OPERATION_PASSED);
    // With this sensor there is nothing to hook up for the zero, so no dialog appears.
    EXPECT_THAT(bench.prompts, IsEmpty());
    EXPECT_EQ(bench.run<CalPMCal>(SENSOR_CAL_B), OPERATION_PASSED);
    // The calibration passes because it is skipped, even for channel B. Zeroing that channel is
    // refused below.
    EXPECT_THAT(bench.meter.sent, Not(Contains("CAL2:AUTO ONCE")));

    // Drops the disconnects of the two passing runs, so that the zero at the end speaks for the
    // three refused ones: they never got as far as connecting.
    bench.calls.clear();
    EXPECT_EQ(bench.run<CalPMZero>(SENSOR_ZERO_B), OPERATION_FAILED);
    EXPECT_EQ(bench.run<CalFlatness>(FLATNESS_CAL_B), OPERATION_FAILED);
    EXPECT_EQ(bench.run<UserVerify>(POWER_VERIFY_B), OPERATION_FAILED);
    EXPECT_THAT(bench.prompts.back().message, StartsWith("This Sensor Does not have a channel B"));
    EXPECT_THAT(bench.commands("DIAG:ERR:REP"), ElementsAre(kVerifyAborted, kVerifyAborted));
    EXPECT_THAT(bench.commands(":CORR"), IsEmpty());
    EXPECT_EQ(bench.calls.count("disconnectRemote"), 0);
}

TEST(MeterAdjustments, AZeroOrCalibrationThatDoesNotCompleteFails)
{
    Bench bench;
    bench.flags["LogfileEnable"] = "OFF"; // so that no abort does the failing
    // The meter gives no answer to the completion query.
    bench.meter.replies["*OPC?"] = {};
    EXPECT_EQ(bench.run<CalPMZero>(), OPERATION_FAILED);
    EXPECT_EQ(bench.run<CalPMCal>(), OPERATION_FAILED);
}

TEST(MeterAdjustments, TheChecksFailOnAReadingThatProvesNothing)
{
    const Fault faults[] = {
        {"none", [](Bench&) {}},
        {"not a number", [](Bench& b) { b.meter.replies["FETC1?"].front() = b.meter.replies["FETC1?"][1] = "nan"; }},
        {"meter not tuned", [](Bench& b) { b.meter.refused = {"SENSE1:FREQ"}; }},
        {"wrong mode",
         [](Bench& b) {
             b.source.refused = {":CORR OFF", "DIAG:POW:ALC:SEARCH:BIAS ON"};
         }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        // The first row is the control and is recognised by its address, so it must stay first and
        // the loop must take its rows by reference.
        const OperationStatusEnum expected = &fault == faults ? OPERATION_PASSED : OPERATION_FAILED;
        Bench bench;
        bench.flags["LogfileEnable"] = "OFF"; // so that no abort does the failing
        bench.boards = {"BB"};
        bench.arrays[kFilterEdges] = {5e6};
        // One reading for each band: four synthesizer bands at 7 dBm, then the baseband board's
        // band at 2 dBm.
        bench.meter.replies["FETC1?"] = {"7", "7", "7", "7", "2"};
        fault.inject(bench);
        EXPECT_EQ(bench.run<CalInstallationPowerCheck>(), expected);

        // With a 50 MHz limit UserVerify has a single frequency, measured at -12 and then at 10
        // dBm.
        bench.source.replies[kMaxFrequency] = {"50E6"};
        bench.settlesAt({"-12", "10"});
        // Injected again because settlesAt has just replaced the readings. The "nan" fault
        // overwrites the first two replies, which are now both reads of the first measurement.
        fault.inject(bench);
        EXPECT_EQ(bench.run<UserVerify>(), expected);
    }
}

TEST(FlatnessCalibration, WritesTheSetLevelLessTheReading)
{
    Bench bench;
    bench.settlesAt({"-10.35", "-9.9"});
    EXPECT_EQ(bench.run<CalFlatness>(), OPERATION_PASSED);
    // The correction goes off before the first measurement, or the old table would be measured
    // along with the error. The values are -10 - (-10.35) = 0.35 and -10 - (-9.9) = -0.1.
    EXPECT_THAT(bench.commands(":CORR"), ElementsAre(":CORR:FLAT:POIN?", ":CORR OFF", ":CORR:FLAT:FREQ? 1",
                                                     ":CORR:FLAT:PAIR 1000000000.000000,0.350000", ":CORR:FLAT:FREQ? 2",
                                                     ":CORR:FLAT:PAIR 2000000000.000000,-0.100000"));
    EXPECT_THAT(bench.commands("SERV:PROD:CAL"), IsEmpty());
    EXPECT_EQ(bench.calls.count("disconnectRemote(0)"), 1);

    // An empty table is a pass with nothing to do, unlike a missing or negative count.
    bench.source.replies[":CORR:FLAT:POIN?"] = {"+0\n"};
    EXPECT_EQ(bench.run<CalFlatness>(), OPERATION_PASSED);
}

TEST(FlatnessCalibration, StopsAndFailsRatherThanWriteAWrongPoint)
{
    // The number is how many pairs may have been sent when the run stops. Faults that strike at
    // the second point leave the first pair written, and a refused pair counts as sent but ends
    // the run. Faults found before the first point leave 0.
    const std::pair<Fault, std::size_t> cases[] = {
        {{"too little power",
          [](Bench& b) {
              b.settlesAt({"-10", "-45"});
          }},
         1},
        {{"no reading",
          [](Bench& b) {
              b.settlesAt({"-10", ""});
          }},
         1},
        {{"abort",
          [](Bench& b) {
              b.source.replies[kAbortPoll] = {"0", "1"};
          }},
         1},
        {{"no frequency", [](Bench& b) { b.source.replies[":CORR:FLAT:FREQ? 2"] = {}; }}, 1},
        {{"pair refused", [](Bench& b) { b.source.refused = {":CORR:FLAT:PAIR"}; }}, 1},
        {{"no count", [](Bench& b) { b.source.replies[":CORR:FLAT:POIN?"] = {}; }}, 0},
        {{"negative count", [](Bench& b) { b.source.replies[":CORR:FLAT:POIN?"] = {"-1"}; }}, 0},
        {{"no level", [](Bench& b) { b.source.replies[":POW?"] = {"?"}; }}, 0},
        {{"correction still on", [](Bench& b) { b.source.refused = {":CORR OFF"}; }}, 0},
        {{"source not tuned", [](Bench& b) { b.source.refused = {":FREQ:FIX"}; }}, 0},
        {{"meter not tuned", [](Bench& b) { b.meter.refused = {"SENSE1:FREQ"}; }}, 0},
    };
    for (const auto& [fault, pairs] : cases) {
        // Both settings must fail, so the result does not hang on the logging.
        for (const char* logging : {"OFF", "LOW"}) {
            SCOPED_TRACE(fault.what);
            Bench bench;
            bench.flags["LogfileEnable"] = logging;
            fault.inject(bench);
            EXPECT_EQ(bench.run<CalFlatness>(), OPERATION_FAILED);
            EXPECT_EQ(bench.commands(":CORR:FLAT:PAIR").size(), pairs);
            // The meter is released on the failure roads too, and just once.
            EXPECT_EQ(bench.calls.count("disconnectRemote(0)"), 1);
        }
    }
}

TEST(PowerVerification, FailsFromHalfADecibelAndAsksOnlyUntilToldToGoOn)
{
    Bench bench;
    bench.source.replies[kMaxFrequency] = {"120E6"};
    // At 50 and 100 MHz, first at -12 and then at 10 dBm, the errors are 0.49 dB in each
    // direction, just inside the limit.
    bench.settlesAt({"-12.49", "-11.51", "9.51", "10.49"});
    EXPECT_EQ(bench.run<UserVerify>(), OPERATION_PASSED);
    EXPECT_THAT(bench.calls.only({"setOutput"}),
                ElementsAre("setOutputPower(-12)", "setOutputFrequency(50000000)", "setOutputFrequency(100000000)",
                            "setOutputPower(10)", "setOutputFrequency(50000000)", "setOutputFrequency(100000000)"));

    // Two points are exactly half a decibel out, -12.5 against -12 and 10.5 against 10. The first
    // raises the prompt; after the answer to go on, the second raises none, and the failure is
    // still reported once for the whole run.
    bench.settlesAt({"-12", "-12.5", "10.5", "10"});
    EXPECT_EQ(bench.run<UserVerify>(), OPERATION_FAILED);
    ASSERT_EQ(bench.prompts.size(), 1U);
    EXPECT_THAT(bench.prompts[0].message, HasSubstr("Freq(Hz): 100000000.000000\nZRV Ampl(dBm): -12.000000\n"));
    EXPECT_THAT(bench.log, HasSubstr("Error (dB): -0.500000\n ***** Above Datapoint is out of spec"));
    EXPECT_THAT(bench.commands("DIAG:ERR:REP"), ElementsAre(kVerifyFailure));
}

TEST(PowerVerification, EitherAbortEndsItAtOnceAsFailed)
{
    for (const bool atThePrompt : {true, false}) {
        Bench bench;
        // The meter's standing 7 dBm is far from the -12 dBm set, so the first point raises the
        // prompt and this answer ends the run. On the other road the reading is good, no prompt
        // appears, and the second abort poll does it.
        bench.answers = {2};
        if (!atThePrompt) {
            bench.settlesAt({"-12"});
            bench.source.replies[kAbortPoll] = {"0", "1"};
        }
        EXPECT_EQ(bench.run<UserVerify>(), OPERATION_FAILED);
        EXPECT_EQ(bench.calls.count("setOutputFrequency"), 1);
        // Reported as aborted although the verdict is failed. A point out of tolerance reports the
        // failure text instead.
        EXPECT_THAT(bench.commands("DIAG:ERR:REP"), ElementsAre(kVerifyAborted));
        EXPECT_EQ(bench.commands(kPrimaryQueue).size(), 2U);
    }
}

TEST(PowerVerification, FailsWithoutARangeOrALevel)
{
    const Fault faults[] = {
        {"no range", [](Bench& b) { b.source.replies[kMaxFrequency] = {}; }},
        {"range lost half way",
         [](Bench& b) {
             // The range is asked for more than once. The good third answer would let a routine
             // that overlooked the gap carry on.
             b.source.replies[kMaxFrequency] = {"6E9", "", "6E9"};
         }},
        {"no point in range", [](Bench& b) { b.source.replies[kMaxFrequency] = {"49E6"}; }},
        {"no level", [](Bench& b) { b.source.replies[":POW?"] = {}; }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        Bench bench;
        fault.inject(bench);
        EXPECT_EQ(bench.run<UserVerify>(), OPERATION_FAILED);
        // These faults must show before the output is changed at all.
        EXPECT_EQ(bench.calls.count("setOutput"), 0);
        EXPECT_THAT(bench.commands("DIAG:ERR:REP"), ElementsAre(kVerifyFailure));
    }
}

TEST(PowerVerification, ItsListEndsAtNineHundredPoints)
{
    Bench bench;
    bench.source.replies[kMaxFrequency] = {"70E9"};
    // The verdict is ignored, since 7 dBm is wrong at both levels. In 50 MHz steps 70 GHz would
    // give 1400 points; the list stops at 900, that is at 45 GHz, and is walked once for each
    // level.
    bench.run<UserVerify>();
    EXPECT_EQ(bench.calls.count("setOutputFrequency"), 2 * 900);
    EXPECT_EQ(bench.frequencyHz, 45e9);
}

TEST(InstallationCheck, MeasuresTheCentreOfEveryBandThatEndsInRange)
{
    Bench bench;
    bench.flags["LF Sensor Channel"] = "B";
    // Errors of 0.55, -0.69, 0.79 and -0.79 dB, each just inside the limit at its frequency: 0.6
    // dB at 1 GHz, 0.7 at 2.6 GHz, 0.8 at 3.6 and 5 GHz.
    bench.meter.replies["FETC2?"] = {"7.55", "6.31", "7.79", "6.21"};
    EXPECT_EQ(bench.run<CalInstallationPowerCheck>(), OPERATION_PASSED);
    EXPECT_EQ(bench.result, 1);
    EXPECT_THAT(bench.calls.only({"setOutputFrequency"}),
                ElementsAre("setOutputFrequency(900000000)", "setOutputFrequency(1000000000)",
                            "setOutputFrequency(2600000000)", "setOutputFrequency(3600000000)",
                            "setOutputFrequency(5000000000)"));

    // 0.61 dB over at 1 GHz, where the limit is 0.6. The check still goes on to the last band.
    bench.meter.replies["FETC2?"] = {"7.61", "7"};
    EXPECT_EQ(bench.run<CalInstallationPowerCheck>(), OPERATION_FAILED);
    EXPECT_EQ(bench.result, 0);
    EXPECT_EQ(bench.frequencyHz, 5e9);

    // The band from 2 to 3.2 GHz starts in range but ends beyond 3 GHz, so it is left out and 1
    // GHz is the last centre measured.
    bench.source.replies[kMaxFrequency] = {"3E9"};
    EXPECT_EQ(bench.run<CalInstallationPowerCheck>(), OPERATION_PASSED);
    EXPECT_EQ(bench.frequencyHz, 1e9);
}

TEST(InstallationCheck, ItsToleranceWidensJustAboveOneThreeAndSixGigahertz)
{
    Bench bench;
    CalInstallationPowerCheck check{bench.fi()};
    // The boundary frequency itself still has the tighter limit: 3 GHz allows 0.7 dB, 3.001 GHz
    // allows 0.8.
    for (const auto& [hz, atDb, aboveDb] : {std::array{1e9, 0.6, 0.7}, {3e9, 0.7, 0.8}, {6e9, 0.8, 1.0}}) {
        EXPECT_EQ(check.getLimit(hz, false), atDb);
        EXPECT_EQ(check.getLimit(hz + 1e6, false), aboveDb);
    }
}

TEST(InstallationCheck, AnAbortAtAnyPollIsNoPass)
{
    // Three polls before the four bands, one after each, and one at the end.
    for (int poll = 1; poll <= 8; ++poll) {
        SCOPED_TRACE(poll);
        Bench bench;
        auto& replies = bench.source.replies[kAbortPoll];
        // For poll 3 the script is 0, 0, 1. For poll 1 it starts empty and the abort comes at
        // once. Poll 8 comes after four good readings and must still undo the pass.
        replies.assign(poll - 1, "0");
        replies.emplace_back("1");
        EXPECT_EQ(bench.run<CalInstallationPowerCheck>(), OPERATION_ABORTED);
        EXPECT_EQ(bench.result, 0);
    }
}

TEST(InstallationCheck, ChecksTheBasebandBoardsBandsEvenAfterAFailure)
{
    Bench bench;
    bench.boards = {"BB"};
    bench.arrays[kFilterEdges] = {0.5e6, 5e6};
    // The 9 fails the fourth synthesizer band, 2 dB over. The 2 that follows serves both baseband
    // bands, which are measured at 2 dBm.
    bench.meter.replies["FETC1?"] = {"7", "7", "7", "9", "2"};
    EXPECT_EQ(bench.run<CalInstallationPowerCheck>(), OPERATION_FAILED);
    EXPECT_THAT(bench.report, HasSubstr("Dig Power Check @  250 MHz"));
    // Edges at 0.5 and 5 GHz give centres of 250 and 2750 MHz, so both bands were reached after
    // the failure.
    EXPECT_EQ(bench.frequencyHz, 2750e6);
    EXPECT_EQ(bench.powerDbm, 2.0);
    // The bias search is switched on once and off again, even though the run fails.
    EXPECT_THAT(bench.commands("DIAG:POW"), ElementsAre("DIAG:POW:ALC:SEARCH:BIAS ON", "DIAG:POW:ALC:SEARCH:BIAS OFF"));
}

TEST(InstallationCheck, FailsWhenItHasNothingToJudge)
{
    const Fault faults[] = {
        {"no array", [](Bench& b) { b.arrays.clear(); }},
        {"no edges", [](Bench& b) { b.arrays[kSynthEdges] = {}; }},
        {"twenty edges", [](Bench& b) { b.arrays[kSynthEdges].resize(20, 5e6); }},
        {"no range", [](Bench& b) { b.source.replies[kMaxFrequency] = {}; }},
        {"range lost later",
         [](Bench& b) {
             b.source.replies[kMaxFrequency] = {"6E9", ""};
         }},
        {"no band in range", [](Bench& b) { b.source.replies[kMaxFrequency] = {"1E9"}; }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        Bench bench;
        fault.inject(bench);
        EXPECT_EQ(bench.run<CalInstallationPowerCheck>(), OPERATION_FAILED);
        // The failure comes before the first reading, so no band was judged on incomplete data.
        EXPECT_THAT(bench.meter.sent, Not(Contains("FETC1?")));
        EXPECT_THAT(bench.log, HasSubstr("Error encountered in: "));
    }
}
