/*
 * Runs the microwave level self-tests, 1101 to 1113, and the related 405 on simulated instruments,
 * and checks their records, delays, latch writes and log lines. Most tests follow one path: build
 * a Rig, force a measuring point or stick a latch, start the trace, run a self-test, then read the
 * CallLog that the run has filled. Faults and answers have to be in place before the run. Codes
 * written to a DAC are judged by their order, in which the last write usually puts the old setting
 * back.
 */
#include "tests/support/MicrowaveLatches.h"
#include "tests/support/SelfTestChecks.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace {

constexpr const char* kMicrowaveProfiles[] = {"microwave", "microwave-early"};

// Replaces the whole option set, so K1C is the only option left. The rail test further down uses
// this profile for the case at 4 GHz.
sim::Profile withoutDoubler()
{
    sim::Profile instrument = profile("microwave");
    instrument.options = {"K1C"};
    return instrument;
}

/// The terms are those of the first board; names and indices are the same on later ones.
void expectTerms(int number, const std::vector<ExpectedRecord>& records)
{
    expectRecordsAfterSearches(profile("microwave-early"), number, records);
    // The later board is compared with what the early one reported, not with the table, so its
    // terms play no part in this second check.
    const RecordList early = recordsOf(Rig{"microwave-early"}.selftest(number));
    EXPECT_EQ(recordsOf(Rig{"microwave"}.selftest(number)), early);
}

} // namespace

TEST(MwLevel, EverySelfTestPassesOnAHealthyMicrowaveInstrument)
{
    for (const char* name : kMicrowaveProfiles) {
        expectHealthy(profile(name), 100, 1499);
    }
    // Only the 1100 group is run without the doubler, whereas the two full profiles go through
    // everything from 100 to 1499.
    expectHealthy(withoutDoubler(), 1100, 1199);
}

TEST(MwLevel, ReportsItsRecordsWithTheirTemperatureTerms)
{
    expectTerms(1101, {{0, "ALC ACOM"},
                       {1, "ALC +1.2VD"},
                       {2, "ALC +10VF"},
                       {3, "ALC +12VA", 0.064},
                       {4, "ALC +12VF", 0.055},
                       {5, "ALC +2.5VD"},
                       {6, "ALC +2.5V ADC Reference"},
                       {7, "ALC +3.00VD"},
                       {8, "ALC +5VF"},
                       {9, "ALC +8VA"},
                       {10, "ALC -10VF"},
                       {11, "ALC -12VF"},
                       {12, "ALC -5VA", -0.046},
                       {13, "ALC -9VPTAT @25C Ambient", 55 * 0.03}});
    expectTerms(1102, {{0, "ALC FPGA Comm"}});
    // The delta terms follow from the rows above them as Max minus Min: -0.006 - 0.009 = -0.015,
    // and for the AM pair -0.008 + 0.002 = -0.006. Changing one of those rows means changing its
    // delta as well.
    expectTerms(1103, {{0, "ALC Level DAC Min", 0.009},
                       {1, "ALC Level DAC Mid"},
                       {2, "ALC Level DAC Max", -0.006},
                       {3, "ALC Level DAC Delta", -0.015},
                       {4, "ALC Level AM- Lin DAC Min", -0.002},
                       {5, "ALC Level AM- Lin DAC Max", -0.008},
                       {6, "ALC Level AM- Lin DAC Delta", -0.006}});
    expectTerms(1104, {{0, "ALC Mod I HB Min"},
                       {1, "ALC Mod Level HB Min", 0.2},
                       {2, "ALC Mod I HB Max", 1.88},
                       {3, "ALC Mod Level HB Max", 0.49},
                       {4, "ALC Mod I RF Off", 2.42},
                       {5, "ALC Mod I HB Out Open"},
                       {6, "ALC Mod Out Off DetV"},
                       {7, "ALC Mod Offset DAC Delta I", 0.061},
                       {8, "ALC Mod Lin DAC Delta I", 0.014},
                       {9, "ALC Mod Ref DAC Delta I", 0.012},
                       {10, "ALC Mod Gain =1 Delta I", -0.0022},
                       {11, "ALC Mod Gain =2 Delta I", -0.005},
                       {12, "ALC Mod Gain =4 Delta I", -0.009},
                       {13, "ALC Mod Gain =8 Delta I", -0.018},
                       {14, "ALC Mod Gain =16 Delta I", -0.032},
                       {15, "ALC Mod Gain =32 Delta I", -0.052},
                       {16, "ALC Mod Gain =64 Delta I", -0.069},
                       {17, "ALC Mod Gain =128 Delta I", -0.06}});
    // The deltas are Low minus High: 397 - 345 = 52 and 519 - 465 = 54. For HET the rounded rows
    // give 51 while the delta has 52, so the delta terms are written out, not computed here.
    expectTerms(1105, {{0, "ALC Detector HET Low", 467},
                       {1, "ALC Detector HET High", 416},
                       {2, "ALC Detector Delta HET", 52},
                       {3, "ALC Detector Lowband Low", 397},
                       {4, "ALC Detector Lowband High", 345},
                       {5, "ALC Detector Delta Lowband", 52},
                       {6, "ALC Detector Highband Low", 519},
                       {7, "ALC Detector Highband High", 465},
                       {8, "ALC Detector Delta Highband", 54}});
    expectTerms(1106, {{0, "PowerLimit High Out", 0.14},
                       {1, "PowerLimit @DetLvl Out Delta"},
                       {2, "PowerLimit @DetLvl, Det Delta"},
                       {3, "PowerLimit @DAC-60, Out Delta", -0.3},
                       {4, "PowerLimit @DAC-60, Det Delta", 0.005},
                       {5, "PowerLimit Low Out", -0.03},
                       {6, "PowerLimit Low, Det Out", 0.005},
                       {7, "PowerLimit Disable, Out", 0.175},
                       {8, "PowerLimit HB Disabled Delta", -0.224}});
    expectTerms(1107, {{0, "ALC Logger High Slope", 0.088},
                       {1, "ALC Logger Mid Slope", 0.287},
                       {2, "ALC Logger Low Slope", 2.07},
                       {3, "ALC Logger High-Low Slope", 0.241},
                       {4, "ALC Logger HiB-LoB Delta", 184}});
    expectTerms(1108, {{0, "ALC Detector Offset Delta", 0.016}});
    expectTerms(1109, {{0, "ALC Bulk R Delta"}});
    expectTerms(1110, {{0, "ALC Log Break Pt Delta", 0.026}});
    expectTerms(
        1111,
        {{0, "Integrator FET Drive On"}, {1, "Integr Blanked, FET Drv Off"}, {2, "Integr Pulse Low, FET Drv Off"}});

    // The calculated response to 100 codes grows too: 0.55 / 10.909 x 33 V x 100 / 4095 / 0.681.
    constexpr double kCalculated = 0.0596610;
    // The calculated response enters records 4 and 5 with opposite signs, so their terms mirror
    // each other at about +0.0557 and -0.0557.
    expectTerms(1112, {{0, "Integrator Railed", 0.338},
                       {1, "Integrator Blank", -0.01},
                       {2, "Integr Zeroed, Output"},
                       {3, "Integr Zeroed, Det+Ref"},
                       {4, "Integr Negative Error", kCalculated - 0.004},
                       {5, "Integr Positive Error", 0.004 - kCalculated},
                       {6, "Integr Hold Low"},
                       {7, "Integr Hold High"},
                       {8, "Integr Hold Drift,SpupL,AMEnH"},
                       {9, "Integr Hold Drift,SpupH,AMEnH", 0.008},
                       {10, "Integr Hold Drift,SpupH,AMEnL", 0.006}});
    expectTerms(1113, {{0, "ALC Leveled Loop Int"},
                       {1, "ALC Unlevel Det Leveled"},
                       {2, "ALC Low"},
                       {3, "ALC Unlevel Det Low"},
                       {4, "ALC High"},
                       {5, "ALC Unlevel Det High"}});

    // The last four are taken from nominal values that have their own terms.
    expectRecords(profile("microwave"), 405,
                  {{0, "ALC Mod Current HET Min"},
                   {1, "ALC Mod Voltage Min", -0.725},
                   {2, "ALC Mod Current HET Max", 7.32},
                   {3, "ALC Mod Voltage Max", 0.719},
                   {4, "ALC Mod Current Low Band Min"},
                   {5, "ALC Mod Current Low Band Max", 7.31},
                   {6, "ALC Mod Current Nominal", 0.154},
                   {7, "ALC Mod Voltage Nominal", 0.025},
                   {8, "ALC Mod Bias Delta Current", 0.115 - 0.154},
                   {9, "ALC Mod Offset Delta Current", 0.025 - 0.154},
                   {10, "ALC Reference Delta Current", 0.058 - 0.154},
                   {11, "ALC Reference Delta Mod V", 0.11 - 0.025}});
}

TEST(MwLevel, ReportsProgressAlsoForTheRecordsThatAnAbortSkips)
{
    // Percentages expected after the opening 0. Some tests report another 0 of their own, so 405
    // gives 0, 0, 33, 50, 83 in all, while 1103 gives 0, 33, 66.
    const std::pair<int, std::vector<int>> cases[] = {
        {405, {0, 33, 50, 83}},
        {1103, {33, 66}},
        {1104, {0, 17, 41, 58, 82, 100}},
        {1105, {22, 44, 67, 89}},
        {1106, {0, 10, 33, 55, 77, 88}},
        {1107, {0, 20, 40, 60, 80}},
        {1112, {0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 100}},
    };
    for (const auto& [number, percents] : cases) {
        Rig rig{"microwave"};
        rig.setFlag("InteractiveDebug", "MEDIUM");
        rig.panel.answers = {"Abort"};
        // A reference to the rig's own log, taken before the run and read after it, so the rig has
        // to outlive it.
        const CallLog& calls = rig.trace();
        // The answer meets the first record, so exactly one is kept, and yet all the progress
        // reports below must still arrive.
        EXPECT_EQ(rig.selftest(number).records.size(), 1U) << number;
        const std::vector ownReports(rig.panel.progress.begin() + 1,
                                     rig.panel.progress.end()); // every test begins with a 0
        EXPECT_THAT(ownReports, ElementsAreArray(percents)) << number;

        // No set-up of a later record has run.
        EXPECT_LE(calls.count("setOutputFrequency"), 1) << number;
        EXPECT_THAT(rig.host.log, testing::Not(HasSubstr("Reference measurement"))) << number;
    }
}

TEST(MwLevel, PutsItsLatchesBackButLeavesTheAttenuatorIn)
{
    for (const int number : {405, 1103, 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112, 1113}) {
        expectLatchesRestored(profile("microwave"), number, microwaveLatches());
    }
    expectLatchesRestored(profile("microwave"), 1104, microwaveLatches({"MW: MULT20_ATTEN1", "MW: MULT20_ATTEN2"}));
    expectLatchesRestored(profile("microwave"), 1102, {"MW: TEST_REGISTER"});

    Rig rig{"microwave"};
    rig.backplane.setPower(0.0);
    rig.selftest(1109);
    // The attenuator is the exception to putting things back: after the run it reads 31.
    EXPECT_EQ(rig.backplane.readLatch("MW: ATTEN"), 31U);
}

TEST(MwLevel, CatchesBrokenParts)
{
    // Each row names a fault, a test and the record that must fail. Where the record is a delta, a
    // stuck DAC makes both readings alike and the difference vanishes, as with the level DAC held
    // at 32768 in 1103. Some latches need several stuck values, because one value can agree with
    // what a record expects: POWER_LIMIT_SEL at 0 spoils the highband record, and at 1 the
    // disabled one.
    const std::vector<BrokenPart> parts{
        {stuck("RF: ALC_MOD_BIAS_DAC", 1000), 405, "ALC Mod Bias Delta Current"},
        {stuck("RF: ALC_MOD_OFFSET_DAC", 1000), 405, "ALC Mod Offset Delta Current"},
        {stuck("MW: ALC_LVL_DAC", 34000), 405, "ALC Reference Delta Mod V"},
        {stuck("MW: ALC_RF_OFF_L", 0), 405, "ALC Mod Current HET Max"},
        {forced("MW: +8VA", 7.0), 1101, "ALC +8VA"},
        {forced("MW: -9VPTAT", -8.0), 1101, "ALC -9VPTAT @25C Ambient"},
        {stuck("MW: TEST_REGISTER", 0xFFFF), 1102, "ALC FPGA Comm"},
        {stuck("MW: ALC_LVL_DAC", 32768), 1103, "ALC Level DAC Delta"},
        {stuck("MW: ALC_AM_ENABLE_L", 1), 1103, "ALC Level AM- Lin DAC Delta"},
        {forced("MW: -9VPTAT", 0.0), 1103, "ALC Level DAC Mid"},
        {stuck("MW: ALC_RF_OFF_L", 1), 1104, "ALC Mod I RF Off"},
        {stuck("MW: MOD_OUT_OPEN_H", 0), 1104, "ALC Mod I HB Out Open"},
        {stuck("MW: MOD_OUT_OFF_L", 1), 1104, "ALC Mod Out Off DetV"},
        {forced("MW: HIBx10", 0.0), 1104, "ALC Mod Out Off DetV"},
        {stuck("MW: ALC_MOD_OFFSET_DAC", 2048), 1104, "ALC Mod Offset DAC Delta I"},
        {stuck("MW: ALC_MOD_LIN_DAC", 1300), 1104, "ALC Mod Lin DAC Delta I"},
        {stuck("MW: ALC_MODGAIN", 0), 1104, "ALC Mod Gain =1 Delta I"},
        {stuck("RF: ALC_MOD_BIAS_DAC", 1800), 1105, "ALC Detector Lowband Low"},
        {forced("MW: HIBx10", -0.001), 1105, "ALC Detector Highband High"},
        {stuck("MW: POWER_LIMIT_DAC", 4095), 1106, "PowerLimit @DAC-60, Det Delta"},
        {stuck("MW: POWER_LIMIT_SEL", 0), 1106, "PowerLimit HB Disabled Delta"},
        {stuck("MW: POWER_LIMIT_SEL", 1), 1106, "PowerLimit Disable, Out"},
        {forced("MW: DET_LVL", 0.3), 1107, "ALC Logger Mid Slope"},
        {stuck("MW: DET_OFFSET_DAC", 4095), 1107, "ALC Logger Low Slope"},
        {stuck("MW: DET_OFFSET_DAC", 2048), 1108, "ALC Detector Offset Delta"},
        {stuck("MW: ALC_BULK_R_DAC", 2048), 1109, "ALC Bulk R Delta"},
        {stuck("MW: LOG_BREAKPT_DAC", 2048), 1110, "ALC Log Break Pt Delta"},
        {stuck("MW: ALC_HOLD_L", 0), 1111, "Integrator FET Drive On"},
        {stuck("MW: ALC_BLANK_L", 1), 1111, "Integr Blanked, FET Drv Off"},
        {stuck("MW: ALC_HOLD_MUX", 0), 1111, "Integr Pulse Low, FET Drv Off"},
        {stuck("MW: ALC_BLANK_L", 1), 1112, "Integrator Blank"},
        {stuck("MW: ALC_OPEN_LOOP_H", 1), 1112, "Integr Negative Error"},
        {stuck("MW: ALC_HOLD_L", 1), 1112, "Integr Hold Low"},
        {stuck("MW: ALC_SPEEDUP_L", 0), 1112, "Integr Hold Drift,SpupH,AMEnH"},
        {stuck("MW: ALC_OPEN_LOOP_H", 0), 1113, "ALC Low"},
        {stuck("MW: INT_CONDITION", 0x20), 1113, "ALC Unlevel Det Leveled"},
        {stuck("MW: INT_CONDITION", 0x20), 1113, "ALC Unlevel Det Low"},
        {stuck("MW: INT_CONDITION", 0x40), 1113, "ALC Unlevel Det High"},
    };
    for (const char* name : kMicrowaveProfiles) {
        // Both boards must catch the same faults, so a new row has to hold for the early one too.
        expectCaught(profile(name), parts);
    }
}

TEST(MwLevel, TwoFailedSearchesDoNotCancel)
{
    Rig rig{"microwave"};
    rig.backplane.forcePoint("RF: ALC_TC", 0.386);
    rig.backplane.forcePoint("MW: LOBx10", -0.001);
    rig.backplane.forcePoint("MW: HIBx10", -0.001);

    // A failed search gives -999. Plainly subtracting two of them would give 0, which looks like a
    // good small delta, so the failure value itself has to come through.
    EXPECT_NEAR(valueOf(rig.selftest(1105), "ALC Detector Delta HET"), -999, 1e-6);
    EXPECT_NEAR(valueOf(rig.selftest(1106), "PowerLimit @DetLvl Out Delta"), -999, 1e-6);
    EXPECT_NEAR(valueOf(rig.selftest(1107), "ALC Logger HiB-LoB Delta"), -999, 1e-6);
}

TEST(MwLevel, AFailedSearchIsLoggedAndParksItsDac)
{
    // One failing search: the point that is made useless, the DAC the search moves, the code it is
    // left at and the log line that tells of it.
    struct Case {
        int number;
        const char* deadPoint;
        const char* latch;
        int parkCode;
        const char* line;
    };
    // The outcome differs from test to test. Most of them park an offset DAC at 4095, but 1106
    // parks the level DAC at 10000, and 1107 hands back a fail flag of 0 where most others give
    // -999.
    constexpr Case kCases[] = {
        {1104, "MW: MOD_CURRENT", "MW: ALC_MOD_OFFSET_DAC", 4095, "Setting MW: ALC_MOD_OFFSET_DAC at 4095.\n"},
        {1105, "MW: HIBx10", "RF: ALC_MOD_OFFSET_DAC", 4095, "returning -999 as DAC setting.\n"},
        {1106, "MW: HIBx10", "MW: ALC_LVL_DAC", 10000, "returning -999 as Power Limit output.\n"},
        {1107, "MW: LOBx10", "RF: ALC_MOD_OFFSET_DAC", 4095, "returning 0 for fail flag.\n"},
        {1108, "MW: LOBx10", "RF: ALC_MOD_OFFSET_DAC", 4095, "returning -999 as delta Detector level.\n"},
        {1109, "MW: LOBx10", "RF: ALC_MOD_OFFSET_DAC", 4095, "returning -999 as delta Log Detector.\n"},
        {1110, "MW: LOBx10", "RF: ALC_MOD_OFFSET_DAC", 4095, "returning -999 as Logger voltage.\n"},
    };
    for (const Case& row : kCases) {
        SCOPED_TRACE(row.number);
        Rig rig{"microwave"};
        // NaN compares false with every number, so no reading can count as close to the target.
        rig.backplane.forcePoint(row.deadPoint, NAN);
        const CallLog& calls = rig.trace();
        EXPECT_TRUE(failed(rig.selftest(row.number)));
        EXPECT_THAT(rig.host.log, HasSubstr(row.line));
        // The last write puts the old code back, so the parked code is the one before it. Reading
        // it this way needs at least two writes to the latch.
        EXPECT_EQ(calls.writesTo(row.latch).rbegin()[1], row.parkCode);
    }
}

TEST(MwLevel, GivesUpOnAPointThatNeverSettles)
{
    // The waiting expected from one test: a number of equal delays, then one closing delay. For
    // 1106 that is 31 times 200 ms, or 6.2 s, and then 500 ms.
    struct Case {
        int number;
        const char* point;
        const char* line;
        int tries;
        int intervalMsec;
        int finalMsec;
    };
    constexpr Case kCases[] = {
        {405, "RF: ALC_MOD_I", "RF: ALC_MOD_I settled within", 16, 200, 200},
        {1104, "MW: MOD_CURRENT", "MW: MOD_CURRENT settled within", 16, 200, 200},
        {1106, "MW: LOBx10", "The MW: LOBx10 output is settled within", 31, 200, 500},
        {1107, "MW: LOBx10", "ALC detector settled within", 41, 100, 150},
        {1109, "MW: LOBx10", "ALC detector settled within", 31, 100, 50},
        {1110, "MW: LOBx10", "ALC detector settled within", 31, 100, 150},
        {1113, "MW: LOBx10", "ALC detector settled within", 31, 100, 200},
    };
    for (const Case& row : kCases) {
        Rig rig{"microwave"};
        // The point is held at 0 V for the whole run, so waiting longer cannot help and the loop
        // has to use up all its tries.
        rig.backplane.forcePoint(row.point, 0.0);
        const CallLog& calls = rig.trace();
        rig.selftest(row.number);

        const auto delay = [](int msec) { return "delayMsec(" + std::to_string(msec) + ")"; };
        std::vector<std::string> expected(row.tries, delay(row.intervalMsec));
        expected.push_back(delay(row.finalMsec));
        const auto delays = calls.only({"delayMsec"});
        // Starts at the first delay of the polling length, so set-up delays of other lengths ahead
        // of it do not matter.
        const auto first = std::ranges::find(delays, expected.front());
        // Has to stop the test on failure: the range built on the next line would otherwise run
        // past the end. If no such delay exists, the difference is 0 and it stops here as well.
        ASSERT_GE(delays.end() - first, std::ssize(expected)) << row.number;
        EXPECT_EQ(std::vector(first, first + std::ssize(expected)), expected) << row.number;
        EXPECT_THAT(rig.host.log, HasSubstr(row.line));
    }
}

TEST(MwLevel, AllowsForTheDoublersLoadOnTheFiveVoltRail)
{
    // Profile, output frequency during the test and corrected rail voltage. With the doubler the
    // test works at 22 GHz and adds 0.11 V; without it, it stays at 4 GHz and adds nothing.
    const std::tuple<sim::Profile, double, double> cases[] = {
        {withoutDoubler(), 4e9, 5.0}, {profile("microwave-early"), 22e9, 5.11}, {profile("microwave"), 22e9, 5.11}};
    for (const auto& [instrument, hz, volts] : cases) {
        Rig rig{instrument};
        // With the rail pinned at exactly 5.0 V, any difference in the record comes from the
        // correction alone.
        rig.backplane.forcePoint("MW: +5VF", 5.0);
        EXPECT_DOUBLE_EQ(valueOf(rig.selftest(1101), "ALC +5VF"), volts);
        EXPECT_EQ(rig.backplane.frequencyHz(), hz);
    }
}

TEST(MwLevel, ScalesByThePtatVoltages)
{
    Rig rig{"microwave"};
    rig.backplane.forcePoint("RF: ALC_TC", 0.386);
    rig.backplane.forcePoint("MW: -9VPTAT", -9.5);
    // Not const, because the log is cleared between the two runs; otherwise the second list would
    // begin with the writes of the first.
    CallLog& calls = rig.trace();

    // 9.5 V / 9.4177 V of 1000 and of 300, each without its fraction.
    rig.selftest(405);
    // 1000 x 9.5 / 9.4177 is 1008.7 and 300 x 9.5 / 9.4177 is 302.6, so the codes are 1008 and
    // 302. Their sum is 1310, whereas scaling 1300 in one go would give 1311, so the two parts
    // must be cut separately.
    EXPECT_THAT(calls.writesTo("RF: ALC_MOD_BIAS_DAC"),
                ElementsAre(2048, 0, 4095, 2048, 0, 4095, 1008, 1008 + 302, 1008, 1008, 2048));

    // 9.5 V / 9.6 V of 1300 and of 600.
    calls.clear();
    rig.selftest(1104);
    // 1300 x 9.5 / 9.6 is 1286.5 and 600 x 9.5 / 9.6 is 593.8, cut to 1286 and 593. The 1300 near
    // the end is written unscaled, and 2048 is the code put back.
    EXPECT_THAT(calls.writesTo("MW: ALC_MOD_LIN_DAC"),
                ElementsAre(2048, 0, 4095, 1800, 1286, 1286, 1286 + 593, 1286, 1300, 2048));

    rig.backplane.forcePoint("MW: -9VPTAT", -7.6);
    rig.backplane.forcePoint("MW: ALC_REF", 2.0);
    // The 2.0 V reading comes out 1.25 times larger, which is 9.5 / 7.6: a smaller PTAT voltage
    // raises the result.
    EXPECT_DOUBLE_EQ(valueOf(rig.selftest(1103), "ALC Level DAC Mid"), 2.5);
}

TEST(MwLevel, SetsThePowerLimitOnlyWithinTheDacsUsefulRange)
{
    // (1.175 V / rail) x 0.5 x 2.87 x 4095 = 6904.7 V / rail
    const std::pair<double, std::vector<int64_t>> cases[] = {
        {-10.0, {690, 630}},    {-69.0, {100, 40}}, {-69.1, {4035}},
        {-1.726, {4000, 3940}}, {-1.7255, {4035}},  {0.0, {4035}},
    };
    for (const auto& [rail, codes] : cases) {
        Rig rig{"microwave"};
        rig.backplane.forcePoint("MW: LOBx10", -1.2);
        rig.backplane.forcePoint("MW: -10VF", rail);
        const CallLog& calls = rig.trace();
        rig.selftest(1106);

        // Only the codes in the middle depend on the rail; the writes before and after them are
        // the same in every case.
        std::vector<int64_t> expected{4095, 4095};
        expected.insert(expected.end(), codes.begin(), codes.end());
        expected.insert(expected.end(), {10, 15, 4095, 10, 4095});
        EXPECT_EQ(calls.writesTo("MW: POWER_LIMIT_DAC"), expected) << rail;
    }
}

TEST(MwLevel, KeepsItsStepsWithinTheOffsetDacs)
{
    // Returns the codes that a self-test tries to write to one DAC. Sticking the latch fixes the
    // code from which the steps begin, since a search cannot move it, while the trace still shows
    // each attempted write.
    const auto runFrom = [](int number, const std::string& latch, uint32_t code) {
        Rig rig{"microwave"};
        rig.backplane.stickLatch(latch, code);
        rig.backplane.forcePoint("MW: INT_OUT", 0.0);
        rig.backplane.forcePoint("MW: MOD_CURRENT", 0.6);
        const CallLog& calls = rig.trace();
        rig.selftest(number);
        return calls.writesTo(latch);
    };
    const std::string lowBand = "RF: ALC_MOD_OFFSET_DAC";
    // Matches when the codes appear one directly after another anywhere in the list, so the
    // searches before and after them need not be spelled out. A search without a hit returns an
    // empty range.
    const auto inARow = [](std::vector<int64_t> part) {
        return testing::Truly([=](const std::vector<int64_t>& all) { return !std::ranges::search(all, part).empty(); });
    };

    // The step of 100 down is refused and that of 500 is cut short; the others are undone.
    EXPECT_THAT(runFrom(1112, lowBand, 50), inARow({150, 50, 550, 50, 0, 50}));
    // The mirror image at the top: 4100 is refused and never written, 4500 is cut to 4095, and the
    // steps down to 3900 and 3500 fit.
    EXPECT_THAT(runFrom(1112, lowBand, 4000), inARow({3900, 4000, 4095, 4000, 3500, 4000}));

    EXPECT_THAT(runFrom(1113, lowBand, 1500), inARow({1100, 4095}));
    // 400 below 1500 is 1100, but 400 below 1000 would be 600, so the step is held at 800.
    EXPECT_THAT(runFrom(1113, lowBand, 1000), inARow({800, 4095}));

    // 3845 + 250 is exactly 4095 and still fits, so the step goes up. From 3846 it would reach
    // 4096, so the step goes down to 3596 instead.
    EXPECT_THAT(runFrom(1104, "MW: ALC_MOD_OFFSET_DAC", 3845), inARow({4095, 3845, 3845, 2250}));
    EXPECT_THAT(runFrom(1104, "MW: ALC_MOD_OFFSET_DAC", 3846), inARow({3846, 3596, 3596, 2250}));
}

TEST(MwLevel, RepeatsARecordButNotTheSetUpAheadOfIt)
{
    // A record at which an answer is given, with two calls that tell what the answer repeats. The
    // call texts may stop short of the closing bracket, so they match whatever arguments follow.
    struct Case {
        int number;
        int record;
        const char* answer;
        const char* repeated; ///< a call that the answer makes once more
        const char* once;     ///< and one that it does not
    };
    // The pairs mark where set-up ends and the record begins. In 1106 at record 3 the limit DAC is
    // written again but not read again, so the repeat does not step down from a code that was
    // already lowered.
    constexpr Case kCases[] = {
        {405, 4, "Repeat Cond", "setOutputFrequency", "readAbusPoint(\"RF: ALC_TC\""},
        {1104, 7, "Repeat Cond", "setLatch(\"MW: ALC_MODGAIN\", 48)", "readAbusPoint(\"MW: -9VPTAT\""},
        {1104, 0, "Repeat Test", "readAbusPoint(\"RF: ALC_TC\"", "setOutputFrequency"},
        {1106, 1, "Repeat Cond", "readAbusPoint(\"MW: -10VF\"", "delayMsec(4000)"},
        {1106, 3, "Repeat Cond", "setLatch(\"MW: POWER_LIMIT_DAC\"", "readLatch(\"MW: POWER_LIMIT_DAC\""},
        {1106, 8, "Repeat Cond", "setLatch(\"MW: POWER_LIMIT_SEL\", 2)", "setOutputFrequency"},
        {1111, 0, "Repeat Cond", "readAbusPoint(\"MW: FET_DRIVE\"", "delayMsec(50)"},
        {1112, 0, "Repeat Cond", "setLatch(\"MW: ALC_LVL_DAC\", 35000)", "setLatch(\"MW: ALC_OPEN_LOOP_H\""},
        {1112, 8, "Repeat Cond", "delayMsec(6000)", "setLatch(\"MW: ALC_HOLD_L\", 1)"},
    };
    for (const Case& row : kCases) {
        // Every count comes from a new rig and a full run, so the baseline and the repeated run
        // start from the same state.
        const auto countsWith = [&](const char* answer) {
            Rig rig{"microwave"};
            rig.setFlag("InteractiveDebug", "MEDIUM");
            // One "Cont" for each record ahead brings the answer under test to the chosen record.
            rig.panel.answers.assign(row.record, "Cont");
            rig.panel.answers.emplace_back(answer);
            const CallLog& calls = rig.trace();
            rig.selftest(row.number);
            return std::pair{calls.count(row.repeated), calls.count(row.once)};
        };
        const auto [repeated, once] = countsWith("Cont");
        // Without this, a call that never happens would count 0 in both runs and seem to be
        // correctly left alone.
        EXPECT_GT(once, 0) << row.once;
        // Exactly one more is required: an extra repeat fails just as a missing one does.
        EXPECT_EQ(countsWith(row.answer), std::pair(repeated + 1, once)) << row.number << " at " << row.record;
    }
}

TEST(MwLevel, FailsWhenOnlyTheFineSearchOfTheLoggerFails)
{
    // Near enough to -0.4 V for the offset DAC's search, but not for the level DAC's.
    Rig rig{"microwave"};
    rig.backplane.forcePoint("MW: LOBx10", -0.405);
    const CallLog& calls = rig.trace();

    // The failed search's -999 is subtracted in this delta, so the record lands near +999, not
    // -999. The margin of 5 leaves room for the other voltage.
    EXPECT_NEAR(valueOf(rig.selftest(1110), "ALC Log Break Pt Delta"), 999, 5);
    EXPECT_THAT(rig.host.log, HasSubstr("Setting ALC_LVL_DAC at 0 and returning -999 as Logger voltage.\n"));
    // The level DAC is parked at 0 before the last write puts its old code back.
    EXPECT_EQ(calls.writesTo("MW: ALC_LVL_DAC").rbegin()[1], 0);
}
