/*
 * Runs adjustment 614 on simulated instruments and judges it by the arrays it stores, the
 * integrator voltage those arrays give, and the calls and log lines it produces. The whole-run
 * tests build a Rig, alter its arrays, latches or replies before the run, and then compare what is
 * stored. The ModDriverSecant tests leave the simulator out: Bench feeds the second revision's
 * searches an integrator voltage computed from the latches just written, so each trial can be
 * worked out by hand. A trace has to be started before the calibration whose calls it is to hold.
 */
#include "calibration/alc/CalALCModDriver.h"
#include "calibration/alc/CalALCModDriverRev2.h"
#include "simulator/circuits/rf/ModulatorDriver.h"
#include "tests/support/Rig.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <tuple>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

using Values = std::vector<double>;

constexpr const char* kChain = "RF: RF CHAIN INDEX";
constexpr const char* kGain = "RF: ALC MOD GAIN";
constexpr const char* kDigitalGain = "RF: ALC MOD GAIN DIGITAL";
constexpr const char* kOffset = "RF: ALC MOD OFFSET ANALOG";
constexpr const char* kDigitalOffset = "RF: ALC MOD OFFSET DIGITAL";
constexpr const char* kMidReference = "RF: ALC REF DAC MIDV ANALOG";
constexpr const char* kIntegrator = "RF: ALC_LOOP_INT";
constexpr uint32_t kMidReferenceCode = 2048;

const Values& stored(Rig& rig, const char* name)
{
    return rig.backplane.arrays.stored().at(name);
}

/// Keeps a run short.
void installChain(Rig& rig, Values khz)
{
    // The list is padded to 300 entries with its last frequency, so {1e6, 2e6, 3e6} holds 3e6 from
    // index 2 on. It must not be empty, because back() is read.
    khz.resize(300, khz.back());
    rig.backplane.arrays.install(kChain, khz);
}

// Largest magnitudes seen over the frequencies measured: nullVolts with the reference DAC at 2048,
// stepVolts for the change when the reference moves 500 codes either way.
struct Worst {
    double nullVolts = 0.0;
    double stepVolts = 0.0;
};

/// Over the chain's frequencies in range, with the DACs as the firmware sets them from the stored arrays.
Worst worstIntegrator(Rig& rig, bool digital)
{
    sim::Backplane& backplane = rig.backplane;
    rig.scpi("SERV:PROD:CAL:LOAD;SERV:PROD:CAL:REFR");
    backplane.preset();
    backplane.setRfOn(true);
    if (digital) {
        rig.scpi("RAD:ARB:GEN:TEST:WAV;RAD:ARB:WAV 'WFM1:SINE_TEST_WFM';RAD:ARB:RSC 99.99;RAD:ARB:STATE ON");
        rig.scpi("DIAG:POW:ALC:SEARCH:BIAS ON");
        backplane.writeLatch("BB: ARB_ROUTING_CNTL", 0xBCAF);
    }
    // The latch has to be written before the integrator is read, since the voltage depends on the
    // reference in force at that moment.
    const auto voltsAt = [&](uint32_t reference) {
        backplane.writeLatch("RF: ALC_REF_DAC", reference);
        return backplane.volts(kIntegrator);
    };
    Worst worst;
    for (const double khz : stored(rig, kChain)) {
        // The chain array holds kHz and the backplane takes Hz, hence the factor. An entry above
        // the instrument's maximum is skipped and leaves the worst values as they are.
        if (khz * 1e3 <= backplane.maxFrequencyHz()) {
            backplane.setFrequency(khz * 1e3);
            const double middle = voltsAt(kMidReferenceCode);
            worst.nullVolts = std::max(worst.nullVolts, std::abs(middle));
            // Both steps are compared with the middle reading, so a plain offset does not count as
            // response. With 0.01 V in the middle, -0.04 V at 1548 and 0.03 V at 2548, the changes
            // are 0.05 V and 0.02 V, and 0.05 V is kept.
            worst.stepVolts = std::max({worst.stepVolts, std::abs(voltsAt(kMidReferenceCode - 500) - middle),
                                        std::abs(voltsAt(kMidReferenceCode + 500) - middle)});
        }
    }
    return worst;
}

/// The second revision's searches, on an integrator that follows a formula.
struct Bench : ScriptedHost {
    // Signed distance from the middle code: 1548 gives -500. Subtracting a double keeps the result
    // from wrapping below 2048.
    double reference() { return latches["ref"] - 2048.0; }
    double findGain(double start)
    {
        return routine.calibrateALCModGain(2048, start, 1e9, railed, referenceDac, gainDac, integrator);
    }

    // The members below take fi() from the ScriptedHost base, which is constructed before them.
    // The routine and the DACs therefore share one host, and its latches and call log show what
    // the search did.
    CalALCModDriverRev2 routine{fi()};
    Dac_Setting referenceDac{fi(), "ref", 0, 0, 4095, 1};
    Dac_Setting gainDac{fi(), "gain", 0, 0, 4095, 1};
    Abus_Meas integrator{fi(), "int", 0, 0, Averages{1}, PeriodUsec{1}};
    bool railed = false;
};

} // namespace

TEST(ModDriver, SecondRevisionNullsTheIntegratorAndItsResponseInBothModes)
{
    Rig rig{"vector"};
    // The uncalibrated state must be clearly bad in both modes. Without this check the limits
    // after the run could be met by a calibration that changed nothing.
    for (const bool digital : {false, true}) {
        const Worst before = worstIntegrator(rig, digital);
        EXPECT_GT(before.nullVolts, 0.1);
        EXPECT_GT(before.stepVolts, 0.05);
    }
    const sim::RunResult result = rig.calibration(614);
    ASSERT_TRUE(passed(result));
    EXPECT_EQ(result.returned, 0);
    // Storing alone is not enough: the values in effect must be the stored ones as well.
    EXPECT_EQ(stored(rig, kDigitalOffset), rig.backplane.arrays.inEffect(kDigitalOffset));
    for (const bool digital : {false, true}) {
        const Worst after = worstIntegrator(rig, digital);
        EXPECT_LE(after.nullVolts, 0.05) << digital;
        EXPECT_LT(after.stepVolts, 0.03) << digital;
    }
}

TEST(ModDriver, FirstRevisionNullsEveryFrequencyAndFindsTheBiasAtTheFirst)
{
    for (const char* name : {"vector-early", "analog"}) {
        SCOPED_TRACE(name);
        Rig rig{name};
        const bool baseband = rig.backplane.profile.hasBoard("BB");
        const sim::ArraySet& factory = rig.backplane.arrays.factory();
        if (!baseband) {
            // Without the BB board, arrays with DIGITAL in their name cannot be opened. The run
            // must pass all the same and leave the digital gains at their factory values, as
            // checked at the end of the loop.
            rig.host.refuseArray = containing("DIGITAL");
        }
        EXPECT_GT(worstIntegrator(rig, false).nullVolts, 0.1);
        ASSERT_TRUE(passed(rig.calibration(614)));

        EXPECT_LE(worstIntegrator(rig, false).nullVolts, 0.01);
        // The circuit model knows the bias that is right at 100 kHz, so the search result is
        // compared with the model and not with a recorded number.
        EXPECT_NEAR(stored(rig, kGain)[0], rig.instrument.circuit<sim::ModulatorDriver>().rightBias(100e3), 1.5);
        EXPECT_EQ(stored(rig, kGain)[100], factory.at(kGain)[100]) << "the gain step has run out by then";
        EXPECT_EQ(stored(rig, kOffset).back(), factory.at(kOffset).back());
        if (baseband) {
            EXPECT_LE(worstIntegrator(rig, true).nullVolts, 0.01);
            // The first revision is expected to leave the same gains in the digital array as in
            // the analog one.
            EXPECT_EQ(stored(rig, kDigitalGain), stored(rig, kGain));
        } else {
            EXPECT_EQ(stored(rig, kDigitalGain), factory.at(kDigitalGain));
        }
    }
}

TEST(ModDriver, FirstRevisionFallsBackWhereItCannotMeasure)
{
    Rig rig{"vector-early"};
    rig.setFlag("LogfileEnable", "LOW");
    // Entry 0 is 99 kHz and the other 299 are 1 GHz, so entry 0 shows the fallback values and
    // entry 1 the gain stored at an ordinary frequency.
    installChain(rig, {99, 1e6});
    rig.backplane.arrays.install(kMidReference, Values(300, 500.0)); // no room for a step down
    const sim::RunResult result = rig.calibration(614);
    ASSERT_TRUE(passed(result));
    EXPECT_EQ(stored(rig, kGain)[0], 2500);
    EXPECT_EQ(stored(rig, kOffset)[0], 200);
    EXPECT_EQ(stored(rig, kDigitalOffset)[0], 1000);
    EXPECT_EQ(stored(rig, kGain)[1], 2048);
    EXPECT_THAT(result.report, HasSubstr("Element   0;    +9.900000e+04 ; +0.00000 ; +0.00000 ; +0.00000 ; +1.00000"));
    // Entry 2 repeats the frequency of entry 1, and the report must have no line for it.
    EXPECT_THAT(result.report, Not(HasSubstr("Element   2")));
}

TEST(ModDriver, FirstRevisionWaitsLongerAndKeepsTheSpeedUpBelowHalfAMegahertz)
{
    // The two rows sit on either side of the boundary: 499 kHz expects 100 ms waits and no write
    // of 0 to the speed-up latch, 500 kHz expects 10 ms waits and two such writes.
    for (const auto& [khz, wait, speedUpWrites] :
         {std::tuple{499.0, "delayMsec(100)", 0}, {500.0, "delayMsec(10)", 2}}) {
        Rig rig{"vector-early"};
        installChain(rig, {khz});
        const CallLog& calls = rig.trace();
        ASSERT_TRUE(passed(rig.calibration(614)));
        EXPECT_EQ(calls.count("setLatch(\"RF: ALC_SPEEDUP\", 0)"), speedUpWrites);
        const auto steps = calls.only({"setLatch(\"RF: ALC_REF_DAC", "delayMsec"});
        // Each reference write must be followed directly by the expected wait. Two writes in a row
        // fail too, because the second is then compared with the wait text.
        for (std::size_t i = 1; i < steps.size(); ++i) {
            EXPECT_TRUE(!steps[i - 1].starts_with("setLatch") || steps[i] == wait) << khz << ": " << steps[i];
        }
    }
}

TEST(ModDriver, SecondRevisionNullsTheDigitalModeAtTheAnalogBiasAndSearchesFromItsOwn)
{
    Rig rig{"vector"};
    installChain(rig, {1e6});
    // 1333 serves as a marker: if it turns up among the bias writes, the search started from the
    // digital array and not from the analog result.
    rig.backplane.arrays.install(kDigitalGain, Values(300, 1333.0));
    const CallLog& calls = rig.trace();
    ASSERT_TRUE(passed(rig.calibration(614)));
    const auto steps = calls.only({"setLatch(\"RF: ALC_SPEEDUP", "setLatch(\"RF: ALC_MOD_BIAS_DAC"});
    // The first write of 0 to the speed-up latch is taken as the start of the digital part. The
    // next two bias writes should then be the analog gain, for nulling, and 1333, for the search.
    const auto digital = std::find(steps.begin(), steps.end(), "setLatch(\"RF: ALC_SPEEDUP\", 0)");
    // If no such write was logged, digital equals end() and the difference is 0, so the test stops
    // here before it indexes past the list.
    ASSERT_GE(steps.end() - digital, 3);
    // The stored gain is a double while the latch log shows whole codes, so it is rounded before
    // the texts are compared.
    EXPECT_THAT(digital[1], HasSubstr(std::to_string(std::lround(stored(rig, kGain)[0]))));
    EXPECT_THAT(digital[2], HasSubstr("1333"));
}

TEST(ModDriver, OnlyTheSecondRevisionFailsOnAnOffsetThatCannotBeNulled)
{
    for (const auto& [name, passes] : {std::pair{"vector-early", true}, {"vector", false}}) {
        Rig rig{name};
        rig.setFlag("LogfileEnable", "LOW");
        installChain(rig, {1e6});
        // With the offset latch held at 1500, the routine's writes have no effect on the
        // integrator, and no search can null it.
        rig.backplane.stickLatch("RF: ALC_MOD_OFFSET_DAC", 1500);
        // Only the chosen branch is evaluated, so each instrument is calibrated once.
        EXPECT_TRUE(passes ? passed(rig.calibration(614)) : failed(rig.calibration(614)));
        EXPECT_THAT(rig.host.log, HasSubstr("MinimizeOffset Error Flag #"));
        // The comparison with passes works both ways: the message must be absent from the passing
        // first revision and present in the failing second one.
        EXPECT_EQ(rig.host.log.find("Digital Mod Gain and offset within Tolerance after 5") == std::string::npos,
                  passes);
    }
}

TEST(ModDriver, ARunThatGoesWrongFailsAndKeepsTheStoredArrays)
{
    // Each row pairs a text the log must contain with the fault that causes it. The lambdas
    // capture nothing, so they convert to plain function pointers and act only through the Rig
    // they are handed.
    const struct {
        const char* logged;
        void (*inject)(Rig&);
    } faults[] = {
        {"Error encountered in: CalALCModDriver::calibrateALCModOffset",
         [](Rig& rig) { rig.backplane.stickLatch("RF: ALC_RF_OFF_L", 0); }},
        {"Procedure Aborted by User", [](Rig& rig) { rig.panel.abortAtPoll = 3; }},
        {"no maximum frequency", [](Rig& rig) { rig.host.rewriteReply = replyTo("FREQ:CENT? MAX", "0\n"); }},
        {"MIDV DIGITAL", [](Rig& rig) { rig.host.refuseArray = containing("MIDV DIGITAL"); }},
        {"299 elements", [](Rig& rig) { rig.backplane.arrays.install(kMidReference, Values(299, 2048.0)); }},
        {"RF CHAIN INDEX", [](Rig& rig) { rig.backplane.arrays.install(kChain, Values(501, 1e6)); }},
        {kDigitalGain, [](Rig& rig) { rig.host.failArrayWrite = containing(kDigitalGain); }},
        {"Incorrect number of elements for calibration array: RF: ALC MOD OFFSET DIGITAL",
         [](Rig& rig) { rig.backplane.arrays.install(kDigitalOffset, Values(301, 1800.0)); }},
        {"DM:STATE ON", [](Rig& rig) { rig.host.refuseCommand = containing("DM:STATE ON"); }},
        {"not a number",
         [](Rig& rig) {
             // The capture refers to the test's own Rig, so the hook remains usable after inject
             // has returned.
             rig.host.rewriteReading = [&, spoiled = false](auto&, double volts) mutable {
                 const bool stepped = rig.backplane.readLatch("RF: ALC_REF_DAC") == kMidReferenceCode + 500;
                 // The exchange runs only when the reference is at 2548, so exactly the first
                 // reading there becomes NAN and later ones are genuine. A single bad reading must
                 // be enough to fail the run.
                 return stepped && !std::exchange(spoiled, true) ? NAN : volts;
             };
         }},
    };
    for (const char* name : {"vector", "vector-early"}) {
        for (const auto& fault : faults) {
            SCOPED_TRACE(std::string{name} + ": " + fault.logged);
            Rig rig{name};
            rig.setFlag("LogfileEnable", "LOW");
            installChain(rig, {1e6, 2e6, 3e6});
            fault.inject(rig);
            // Taken after the injection, because some faults install arrays of their own and those
            // are the ones that must survive.
            const sim::ArraySet before = rig.backplane.arrays.stored();
            const sim::RunResult result = rig.calibration(614);
            EXPECT_THAT(result.verdicts, ElementsAre(OPERATION_FAILED));
            EXPECT_THAT(result.complaints, IsEmpty());
            EXPECT_THAT(rig.host.log, HasSubstr(fault.logged));
            EXPECT_EQ(rig.backplane.arrays.stored(), before);
            // Checked apart from the stored copy: a run that changed RAM and failed before storing
            // would pass the line above.
            EXPECT_EQ(rig.backplane.arrays.ram(), before);
        }
    }
}

TEST(ModDriver, SecondRevisionUsesTheFirstThreeHundredPointsOfALongerReferenceTable)
{
    const auto resultsWith = [](std::size_t tableLength) {
        Rig rig{"vector"};
        Values table = stored(rig, kMidReference);
        table.resize(tableLength, 500.0); // a reference this far from the middle would change any result it reached
        rig.backplane.arrays.install(kMidReference, table);
        EXPECT_TRUE(passed(rig.calibration(614))) << tableLength;
        // The arrays are compared exactly, with no tolerance, so this relies on two fresh rigs
        // giving the same readings.
        return std::tuple{stored(rig, kGain), stored(rig, kOffset), stored(rig, kDigitalGain),
                          stored(rig, kDigitalOffset)};
    };
    EXPECT_EQ(resultsWith(600), resultsWith(300));
}

TEST(ModDriver, SecondRevisionMeasuresNothingOnAChainOfAnotherLength)
{
    Rig rig{"vector"};
    // Installed directly, since installChain would pad the two entries to 300 and hide the wrong
    // length.
    rig.backplane.arrays.install(kChain, {1e6, 2e6});
    const CallLog& calls = rig.trace();
    EXPECT_TRUE(failed(rig.calibration(614)));
    EXPECT_EQ(calls.count("setOutputFrequency"), 0);
}

TEST(ModDriverSecant, StepsByTheAssumedSlopeAndThenByTheMeasuredOne)
{
    // The error is 0.003 V for each code below 1500: 1.5 V at the start, which the assumed slope makes 1000 codes.
    Bench bench;
    // Between references 500 codes above and below the middle this differs by 0.003 * (gain -
    // 1500). The trial at 2000 is 1.5 V off the other way, so the two trials give 3 V over 1000
    // codes, and 1.5 / 0.003 leads back 500 codes to 1500.
    bench.points["int"] = [&] { return 0.003 * (bench.latches["gain"] - 1500.0) * bench.reference() / 1000; };
    EXPECT_EQ(bench.findGain(1000), 1500);
    EXPECT_THAT(bench.calls.only({"setLatch(\"gain"}),
                ElementsAre("setLatch(\"gain\", 1000)", "setLatch(\"gain\", 2000)", "setLatch(\"gain\", 1500)"));
}

TEST(ModDriverSecant, RelaxesAtTheNinthTrialAndGivesUpAfterTheFifteenthOrAtTheRail)
{
    const struct {
        double errorVolts;
        int trials;
        double result;
        const char* logged;
    } cases[] = {
        {0.02, 9, 1000 + 13 + 7 * 40, ""}, // a flat error counts as 0.0005 V a code
        {1.0, 15, 3890, "Unable to Converge on Mod Gain DAC setting after 15 Iterations!"},
        {17.0, 1, 1000,
         "1000.000000\t17.000000\t-0.001500\nUnit went unleveled during Mod Gain cal at 1000.000000 MHz"},
    };
    for (const auto& row : cases) {
        Bench bench;
        bench.flags["LogfileEnable"] = "LOW";
        // The voltage ignores the gain latch, so no trial improves it. For 0.02 V the first step
        // is 0.02 / 0.0015, or 13 codes, and the next seven are 0.02 / 0.0005, or 40 each, which
        // puts the ninth trial at 1293.
        bench.points["int"] = [&] { return -row.errorVolts * bench.reference() / 1000; };
        EXPECT_EQ(bench.findGain(1000), row.result);
        EXPECT_EQ(bench.calls.count("setLatch(\"gain"), row.trials);
        EXPECT_THAT(bench.log, HasSubstr(row.logged));
    }
}

TEST(ModDriverSecant, TheLinearitySearchStraightensTheResponse)
{
    Bench bench;
    Dac_Setting linDac{bench.fi(), "lin", 0, 0, 4095, 1};
    bench.points["int"] = [&] {
        // The squared term gives the same voltage 500 codes above and below the middle. The gain
        // search sees no difference and stays at its start, while the curvature vanishes only at
        // 2600.
        return 0.001 * (2600.0 - bench.latches["lin"]) * std::pow(bench.reference() / 500, 2);
    };
    EXPECT_EQ(bench.findGain(1234), 1234);
    // Cleared so that the last check proves the linearity search wrote the gain again. The value
    // 1234 is not an argument below, so it must come from what the earlier search left in the
    // routine or the DAC object.
    bench.latches["gain"] = 0;
    EXPECT_EQ(bench.routine.calibrateALCModLin(2048, 2000, 1e9, bench.railed, bench.referenceDac, bench.gainDac, linDac,
                                               bench.integrator),
              2600);
    EXPECT_EQ(bench.latches["gain"], 1234U);
}

TEST(ModDriver, CanSetUpAPowerMeter)
{
    ScriptedHost host;
    const PowerMeter_Meas meter{host.fi(), "meter", 0.0, PowerMeterSettings{}};
    CalALCModDriver routine{host.fi()};
    host.meter.reachable = false;
    EXPECT_FALSE(routine.setupForAdjustment(meter));
    // A meter that cannot be reached must not be sent any settings. The same routine object must
    // then succeed once the meter answers.
    EXPECT_THAT(host.meter.sent, IsEmpty());
    host.meter.reachable = true;
    EXPECT_TRUE(routine.setupForAdjustment(meter));
    EXPECT_THAT(host.meter.sent, Not(IsEmpty()));
}
