/*
 * Checks self-tests 301 to 308 on simulated instruments, from the records they report to the
 * faults they must catch. Options decide how far the divider and doubler paths are measured, so
 * some tests vary them on one profile. Others subscribe to the backplane's events to see what
 * happens in the middle of a run, such as the frequencies set or the latches while the loop is
 * open, which the final records would not show. State is compared again after the run, since each
 * routine has to leave the instrument as it found it.
 */
#include "selftest/synthesizer/TestSynDividerPath.h"
#include "selftest/synthesizer/TestSynFirstX2Path.h"
#include "tests/support/SelfTestChecks.h"

#include <gmock/gmock.h>

#include <cmath>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

// Replaces the whole option set of the vector profile, so an empty argument means no options at
// all and not the profile's own.
sim::Profile withOptions(decltype(sim::Profile::options) options)
{
    sim::Profile instrument = profile("vector");
    instrument.options = std::move(options);
    return instrument;
}

} // namespace

TEST(Synthesizer, PassesOnEveryHealthyInstrument)
{
    for (const char* name : kAllProfiles) {
        expectHealthy(profile(name), 300, 399);
    }
}

TEST(Synthesizer, ReportsItsRecords)
{
    const sim::Profile vector = profile("vector");
    expectRecords(vector, 301, {{0, "Synthesizer Ground"}, {1, "-7V"}, {2, "+3.3V_SYN"}, {3, "-5V_REG"}});
    expectRecords(vector, 302, {{0, "Open Loop Check"}, {1, "Pretune DAC delta"}});
    expectRecords(vector, 303,
                  {{0, "Tune Voltage @ 750 MHz"},
                   {1, "Tune Voltage @ 1 GHz"},
                   {2, "Tune Voltage @ 1.25 GHz"},
                   {3, "Tune Voltage @ 1.5 GHz"}});
    expectRecords(vector, 304, {{0, "PLL Locked"}, {1, "PLL Under"}, {2, "PLL Over"}});
    expectRecords(vector, 305,
                  {{0, "Detector Voltage @ 750 MHz"},
                   {1, "Detector Voltage @ 1 GHz"},
                   {2, "Detector Voltage @ 1.25 GHz"},
                   {3, "Detector Voltage @ 1.5 GHz"}});
    expectRecords(vector, 306,
                  {{0, "First X2 Multiplier Off"},
                   {1, "1500 to 1900 MHz", 0.101},
                   {2, "1900 to 2400 MHz", 0.179},
                   {3, "2400 to 3000 MHz", 0.182}},
                  38.3);
}

TEST(Synthesizer, DividerPathEndsAt1GHzWithoutAFrequencyOption)
{
    std::vector<ExpectedRecord> records{{0, "250 to 375 MHz", 0.101},
                                        {1, "375 to 600 MHz", 0.093},
                                        {2, "600 to 750 MHz", 0.101},
                                        {3, "750 to 950 MHz", 0.109},
                                        {4, "950 to 1500 MHz", 0.159}};
    expectRecords(withOptions({"K1A"}), 307, records, 38.3);
    // Only the name of the last band changes without the option; its expected value stays the
    // same.
    records.back().name = "950 to 1000 MHz";
    expectRecords(withOptions({}), 307, records, 38.3);

    // The record's name alone would not prove where the sweep ended, so the log is searched for
    // the frequency that was really set.
    Rig rig{withOptions({})};
    EXPECT_TRUE(passed(rig.selftest(307)));
    EXPECT_THAT(rig.host.log, HasSubstr("Setting box frequency to 1000000000.000000.\n"));
}

TEST(Synthesizer, SecondDoublerNeedsTheLaterBoardAndItsBandsAnOptionBeyond3GHz)
{
    std::vector<ExpectedRecord> records{
        {4, "Bypass Band @1 GHz", 0.144},
        {5, "Bypass Band @2.9 GHz", 0.133},
        {6, "Bypass Band 2.9-1 GHz Delta", -0.031},
        {7, "3/3.8 GHz Band @3.1 GHz", 0.073},
        {8, "3/3.8 GHz Band @3.79GHz", 0.059},
        {9, "3/3.8 Band 3.79-3.1 GHz Delta", -0.014},
        {10, "3.8/4.8 GHz Band @3.9 GHz", 0.064},
        {11, "3.8/4.8 GHz Band @4.79 GHz", 0.162},
        {12, "3.8/4.8 Band 4.8-3.9GHz Delta", 0.099},
        {13, "4.8/6 GHz Band @5GHz", 0.156},
    };
    expectRecords(withOptions({"K1B"}), 308, records, 38.6);
    // Keeps indices 4 to 6, the bypass band, which is all that K1A leaves to measure.
    records.resize(3);
    expectRecords(withOptions({"K1A"}), 308, records, 38.6);
    // An instrument without the board does not list 308 at all, rather than listing it and failing
    // it.
    EXPECT_THAT(Rig{"analog"}.selftests().numbers(), Not(Contains(308)));

    const auto progressWith = [](const char* option) {
        Rig rig{withOptions({option})};
        EXPECT_TRUE(passed(rig.selftest(308)));
        return rig.panel.progress;
    };
    // Both runs use one scale of 20 a band: one band ends at 20 and four end at 80, and no 100 is
    // reported.
    EXPECT_THAT(progressWith("K1A"), ElementsAre(0, 20));
    EXPECT_THAT(progressWith("K1B"), ElementsAre(0, 20, 40, 60, 80));
}

TEST(Synthesizer, KeepsTheVcoInOneOctaveOfTheOutput)
{
    for (const int number : {303, 305}) {
        Rig rig;
        std::vector<double> tuned;
        // Catches each frequency as it is set, including the one put back at the end.
        rig.backplane.frequencySet.subscribe([&] { tuned.push_back(rig.backplane.frequencyHz()); });
        rig.selftest(number);
        // These are half of the 750 MHz to 1.5 GHz in the record names. The last stays 0.01 Hz
        // short of 750 MHz, because a new divider band begins there and would take the VCO out of
        // the octave.
        EXPECT_THAT(tuned, ElementsAre(375e6, 500e6, 625e6, 749'999'999.99, 1e9 /* put back */));
    }
}

TEST(Synthesizer, PutsItsLatchesAndTheFrequencyBack)
{
    const sim::Profile vector = profile("vector");
    // 302 sets the frequency last, and with that the firmware has the last word on the pretune DAC.
    expectLatchesRestored(vector, 302, {"RF: INT_ENABLE", "RF: SYNTH_OPEN_LOOP_MUX"});
    expectLatchesRestored(vector, 303, {"RF: SYNTH_PRETUNE_DAC", "RF: SYNTH_OPEN_LOOP_MUX"});
    expectLatchesRestored(vector, 304, {"RF: INT_ENABLE", "RF: SYNTH_PRETUNE_DAC", "RF: SYNTH_OPEN_LOOP_MUX"});
    expectLatchesRestored(vector, 306,
                          {"RF: INT_ENABLE", "RF: SYNTH_PRETUNE_DAC", "RF: SYNTH_OPEN_LOOP_MUX", "RF: SYNTH_FILTER",
                           "RF: SYNTH_DIVIDER"});
    expectLatchesRestored(vector, 307, {"RF: SYNTH_FILTER", "RF: SYNTH_DIVIDER"});
    expectLatchesRestored(vector, 308, {"RF: SYNTH_FILTER", "RF: SYNTH_DIVIDER"});

    Rig rig;
    // No record is measured at this frequency, so a routine that leaves its own behind is noticed.
    // The usual 1 GHz would not show that, as some measure there.
    rig.backplane.setFrequency(4.321e9);
    // Read only after the frequency is set, because setting it moves this DAC. One Rig then runs
    // all the numbers, so any drift would carry on to the next.
    const uint32_t pretune = rig.backplane.readLatch("RF: SYNTH_PRETUNE_DAC");
    for (int number = 302; number <= 308; ++number) {
        rig.selftest(number);
        EXPECT_EQ(rig.backplane.frequencyHz(), 4.321e9) << number;
        EXPECT_EQ(rig.backplane.readLatch("RF: SYNTH_PRETUNE_DAC"), pretune) << number;
    }
}

TEST(Synthesizer, OpensItsLoopOnlyWithTheUnlockInterruptsMasked)
{
    Rig rig;
    int waitsWhileOpen = 0;
    // Looks at the latches whenever simulated time passes, which is when an interrupt left enabled
    // could matter. The mux at 0 means an open loop, and 0x3E7 is 1023 with the two bits 0x18
    // cleared.
    rig.backplane.elapsed.subscribe([&](double) {
        if (rig.backplane.readLatch("RF: SYNTH_OPEN_LOOP_MUX") == 0) {
            ++waitsWhileOpen;
            EXPECT_EQ(rig.backplane.readLatch("RF: INT_ENABLE"), 0x3E7U);
        }
    });
    for (const int number : {302, 304, 306}) {
        waitsWhileOpen = 0;
        rig.selftest(number);
        // Without this count a routine that never waits with its loop open would pass, as the
        // check above would not have run.
        EXPECT_GT(waitsWhileOpen, 0) << number;
    }
}

TEST(Synthesizer, DetunesTheVcoToEitherSideOfTheNull)
{
    Rig rig;
    rig.backplane.forcePoint("RF: INT_OUTPUT", 0.0); // so that the null is where the firmware put the DAC
    // Has to be read before the run, since the self-test moves the DAC itself.
    const uint32_t null = rig.backplane.readLatch("RF: SYNTH_PRETUNE_DAC");
    std::vector<uint32_t> codesWhileOpen;
    rig.backplane.elapsed.subscribe([&](double) {
        if (rig.backplane.readLatch("RF: SYNTH_OPEN_LOOP_MUX") == 0) {
            codesWhileOpen.push_back(rig.backplane.readLatch("RF: SYNTH_PRETUNE_DAC"));
        }
    });
    EXPECT_TRUE(passed(rig.selftest(304)));
    // Exactly two waits are expected with the loop open, first 100 codes below the null and then
    // 100 above it.
    EXPECT_THAT(codesWhileOpen, ElementsAre(null - 100, null + 100));
    EXPECT_THAT(rig.panel.progress, ElementsAre(0, 0, 33, 66, 100));
}

TEST(Synthesizer, UnlockDetectorsFailWhenTheIntegratorCannotBeNulled)
{
    // A steady 1.0 V cannot be brought to null by any code. NaN gets its own turn because every
    // ordered comparison with it is false, so a search could mistake it for success.
    for (const double volts : {1.0, double{NAN}}) {
        Rig rig;
        rig.backplane.forcePoint("RF: INT_OUTPUT", volts);
        EXPECT_TRUE(failed(rig.selftest(304)));
        EXPECT_THAT(rig.host.log, HasSubstr("Setting RF: SYNTH_PRETUNE_DAC at 0 and returning -15"));
    }
}

TEST(Synthesizer, RefusesAFrequencyOutsideAPath)
{
    Rig rig;
    TestSynFirstX2Path doubler{rig.fi()};
    TestSynDividerPath divider{rig.fi()};
    // Tracing starts after both objects exist, so the log holds only what the measurements do.
    const CallLog& calls = rig.trace();

    // Each path takes its lower edge but not its upper one: 1.5 GHz up to 3 GHz for the doubler,
    // 250 MHz up to 1.5 GHz for the divider. Outside, the result is 0.0.
    EXPECT_EQ(doubler.measureFreqBand(1.499e9), 0.0);
    EXPECT_EQ(doubler.measureFreqBand(3e9), 0.0);
    EXPECT_EQ(divider.measureFreqBand(249e6), 0.0);
    EXPECT_EQ(divider.measureFreqBand(1.5e9), 0.0);
    // Must come before the valid calls below, which write to the same log. A refusal has to leave
    // both the latches and the frequency alone.
    EXPECT_THAT(calls.only({"setLatch", "setOutputFrequency"}), IsEmpty());

    EXPECT_GT(doubler.measureFreqBand(1.5e9), 0.5);
    EXPECT_GT(divider.measureFreqBand(250e6), 0.5);
}

TEST(Synthesizer, CatchesBrokenParts)
{
    // Rows with the same fault name different records that must each fail. INT_CONDITION is held
    // at fixed values in 304 so that it cannot follow the loop: 0x08 must fail both the locked and
    // the over record, and 0x00 both the under and the over record.
    expectCaught(profile("vector"), {
                                        {forced("RF: -5V_REG", -4.2), 301, "-5V_REG"},
                                        {stuck("RF: SYNTH_OPEN_LOOP_MUX", 2), 302, "Open Loop Check"},
                                        {stuck("RF: SYNTH_PRETUNE_DAC", 1500), 302, "Pretune DAC delta"},
                                        {stuck("RF: SYNTH_OPEN_LOOP_MUX", 0), 303, "Tune Voltage @ 1 GHz"},
                                        {stuck("RF: INT_CONDITION", 0x08), 304, "PLL Locked"},
                                        {stuck("RF: INT_CONDITION", 0x08), 304, "PLL Over"},
                                        {stuck("RF: INT_CONDITION", 0x18), 304, "PLL Under"},
                                        {stuck("RF: INT_CONDITION", 0x00), 304, "PLL Under"},
                                        {stuck("RF: INT_CONDITION", 0x00), 304, "PLL Over"},
                                        {forced("RF: VCO_RF_DET", 0.3), 305, "Detector Voltage @ 1.5 GHz"},
                                        {stuck("RF: SYNTH_FILTER", 65), 306, "First X2 Multiplier Off"},
                                        {stuck("RF: SYNTH_FILTER", 65), 306, "2400 to 3000 MHz"},
                                        {stuck("RF: SYNTH_DIVIDER", 69), 307, "600 to 750 MHz"},
                                        {stuck("RF: SYNTH_FILTER", 69), 308, "3/3.8 GHz Band @3.1 GHz"},
                                        {stuck("RF: SYNTH_FILTER", 122), 308, "3/3.8 GHz Band @3.1 GHz"},
                                    });
}
