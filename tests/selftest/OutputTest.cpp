/*
 * Runs the self-tests numbered 401 to 413 on simulated instruments and checks which records they
 * report, the values in them, the latch codes they write, the waits they make and the faults they
 * catch. A typical case copies a profile, alters its hardware id, gain or temperature, builds a
 * Rig from it, forces measuring points or sticks latches, and then runs one self-test. Cases that
 * look at the control sequence take the call log from trace() before the run and read it
 * afterwards, because the log is a reference that the run fills. The helpers below turn that log
 * into lists of numbers, so that expected sequences can be written as plain codes and
 * milliseconds.
 */
#include "tests/support/SelfTestChecks.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The microwave profile is left out because it offers at most tests 401 and 405 of this group,
// while the cases that loop over these names need the others too.
constexpr const char* kRfProfiles[] = {"vector", "vector-early", "analog"};

sim::Profile withHardwareId(int hardwareId, const char* name = "vector")
{
    sim::Profile instrument = profile(name);
    instrument.boards.at("RF").hardwareId = hardwareId;
    return instrument;
}

/// The vector instrument with so much more gain ahead of its level modulator.
sim::Profile withGainError(double dB)
{
    // The callers here pass negative values, such as -15 or -60, so that the RF falls short and
    // the searches have to go further or give up.
    sim::Profile instrument = profile("vector");
    instrument.errors.at("alc_gain_db").value = dB;
    return instrument;
}

/// The last argument of each call that begins with `start`.
std::vector<int> argumentsOf(const CallLog& calls, const std::string& start)
{
    // The text after `start` must begin with the number, so `start` has to reach right up to the
    // last argument. std::stoi stops at the closing bracket: "delayMsec(250)" with the start
    // "delayMsec(" gives 250. It throws if no number follows.
    std::vector<int> arguments;
    for (const std::string& call : calls.only({start})) {
        arguments.push_back(std::stoi(call.substr(start.size())));
    }
    return arguments;
}

/// The codes that a run writes to a latch of the main board, less the last one, which puts it back.
std::vector<int> codesWritten(const CallLog& calls, const std::string& latch)
{
    // The quote and comma after the latch name belong to the search text, so that a latch whose
    // name merely begins the same way does not match.
    std::vector<int> codes = argumentsOf(calls, "setLatch(\"RF: " + latch + "\", ");
    // The latch must have been written at least once in the run, since pop_back needs a vector
    // that is not empty.
    codes.pop_back();
    return codes;
}

} // namespace

TEST(Output, PassesOnEveryHealthyInstrument)
{
    for (const char* name : kAllProfiles) {
        expectHealthy(profile(name), 400, 499);
    }
}

// Some tests leave the frequency, a latch or a command's setting behind them.
TEST(Output, NoGroupSpoilsTheNextOnAnInstrumentWithThisLevelLoop)
{
    // The range is wider than the 400 to 499 above, so that tests outside this group are taken in
    // as well.
    for (const char* name : kRfProfiles) {
        expectHealthy(profile(name), 100, 999);
    }
}

TEST(Output, TheTemperatureTermsKeepAColdAndAHotInstrumentWithinLimits)
{
    for (const char* name : kRfProfiles) {
        for (const double celsius : {5.0, 60.0}) {
            SCOPED_TRACE(celsius);
            sim::Profile instrument = profile(name);
            instrument.celsius = celsius;
            expectHealthy(instrument, 400, 499);
        }
    }
}

TEST(Output, HasThePowerLimitTestFromHardwareId5)
{
    const auto numbers = [](const sim::Profile& instrument) {
        std::vector<int> all = Rig{instrument}.selftests().numbers();
        // Integer division keeps 400 to 499: 413 / 100 is 4 and stays, while 399 / 100 is 3 and is
        // erased.
        std::erase_if(all, [](int number) { return number / 100 != 4; });
        return all;
    };
    EXPECT_THAT(numbers(withHardwareId(5)),
                ElementsAre(401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412, 413));
    EXPECT_THAT(numbers(withHardwareId(4)), ElementsAre(401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412));
    // A subset is enough here: the microwave instrument may have both tests, one or neither, but
    // no other test of the group.
    EXPECT_THAT(numbers(profile("microwave")), testing::IsSubsetOf({401, 405}));
}

TEST(Output, ReadsTheGatesThatTheBoardHas)
{
    // These comparisons cover the order as well as the content. The record with index 6 therefore
    // has to come last, even after the gates with the higher indices 7 to 12.
    EXPECT_EQ(recordsOf(Rig{"analog"}.selftest(401)), (RecordList{{0, "LB Amp 3 Gate Bias"},
                                                                  {1, "HB Amp 0 Gate Bias"},
                                                                  {2, "HB Amp 1 Gate Bias"},
                                                                  {3, "HB Amp 2 Gate Bias"},
                                                                  {4, "HB Amp 3 Gate Bias"},
                                                                  {5, "HB Amp 4 Gate Bias"},
                                                                  {6, "ALC TC Voltage @25C"}}));
    EXPECT_EQ(recordsOf(Rig{"vector"}.selftest(401)), (RecordList{{7, "LB Amp 1 Gate Bias"},
                                                                  {8, "LB Amp 2 Gate Bias"},
                                                                  {9, "LB Amp 3 Gate Bias"},
                                                                  {10, "HB Amp 1 Gate Bias"},
                                                                  {11, "HB Amp 5 Gate Bias"},
                                                                  {12, "HB Amp 6 Gate Bias"},
                                                                  {6, "ALC TC Voltage @25C"}}));
    // The hardware id alone changes the set of gates: with id 5 this profile reports 7, 8 and 9,
    // and with its own id, on the next line, just 0. The high-band gates 10 to 12 of the vector
    // instrument appear in neither.
    EXPECT_THAT(indicesOf(Rig{withHardwareId(5, "vector-early")}.selftest(401)), ElementsAre(7, 8, 9, 6));
    EXPECT_THAT(indicesOf(Rig{"vector-early"}.selftest(401)), ElementsAre(0, 6));
    EXPECT_THAT(indicesOf(Rig{"microwave"}.selftest(401)), ElementsAre(0, 6));
}

TEST(Output, ReportsTheRecordsOfItsHardware)
{
    const sim::Profile later = withHardwareId(5);
    const sim::Profile earlier = withHardwareId(4);

    expectRecords(later, 402, {{2, "ALC Detector Heater Voltage", +1.75}, {1, "ALC Detector Heater Status"}});
    expectRecords(later, 403,
                  {{0, "Temp Compensation Min"}, {1, "Temp Compensation Max"}, {2, "Temp Compensation Delta"}});
    // The same names can go with different indices. Here id 4 gives Mid and Max as 3 and 4,
    // whereas id 3 is expected further down to report 0, 1 and 2.
    expectRecords(earlier, 404, {{0, "ALC Reference Min"}, {3, "ALC Reference Mid"}, {4, "ALC Reference Max"}});
    expectRecords(earlier, 405,
                  {{0, "ALC Mod Current HET min"},
                   {1, "ALC Mod Current HET max", +5},
                   {2, "ALC Mod Current Low Band min"},
                   {3, "ALC Mod Current Low Band max", +5},
                   {4, "ALC Mod Current High Band min"},
                   {5, "ALC Mod Current High Band max", +5},
                   {12, "ALC Mod Bias Delta", +0.04},
                   {13, "ALC Mod Offset Delta", -0.08},
                   {14, "ALC Reference Delta", +0.125}});
    // From the earlier to the later board the three maxima move from indices 1, 3 and 5 to 9, 10
    // and 11 under unchanged names. Only the index tells the two kinds apart, so a check by name
    // alone would miss a mix-up.
    expectRecords(later, 405,
                  {{0, "ALC Mod Current HET min"},
                   {9, "ALC Mod Current HET max"},
                   {2, "ALC Mod Current Low Band min"},
                   {10, "ALC Mod Current Low Band max"},
                   {4, "ALC Mod Current High Band min"},
                   {11, "ALC Mod Current High Band max"},
                   {12, "ALC Mod Bias Delta", +0.04},
                   {13, "ALC Mod Offset Delta", -0.08},
                   {14, "ALC Reference Delta", +0.125}});
    expectRecords(earlier, 406,
                  {{0, "ALC Detector HET Min"},
                   {1, "ALC Detector HET High", -0.85},
                   {2, "ALC Detector Delta HET", +0.85},
                   {3, "ALC Detector Lowband Min"},
                   {4, "ALC Detector Lowband High", -0.7},
                   {5, "ALC Detector Delta Lowband", +0.7},
                   {6, "ALC Detector Highband Min"},
                   {7, "ALC Detector Highband High", -1.26},
                   {8, "ALC Detector Delta Highband", +1.26}});
    // Without a high band the list ends after the low band, and with id 5 the low band's High and
    // Delta are records 9 and 10 instead of 4 and 5.
    expectRecords(withHardwareId(5, "vector-early"), 406,
                  {{0, "ALC Detector HET Min"},
                   {1, "ALC Detector HET High", -0.34},
                   {2, "ALC Detector Delta HET", +0.34},
                   {3, "ALC Detector Lowband Min"},
                   {9, "ALC Detector Lowband High"},
                   {10, "ALC Detector Delta Lowband"}});
    expectRecords(later, 411,
                  {{0, "ALC Leveled Loop Int"},
                   {1, "ALC Unlevel Det Leveled"},
                   {2, "ALC Low"},
                   {3, "ALC Unlevel Det Low"},
                   {4, "ALC High"},
                   {5, "ALC Unlevel Det High"}});
    expectRecords(later, 412, {{0, "ALC Log Offset Delta", -0.014}});

    EXPECT_EQ(recordsOf(Rig{}.selftest(410)), (RecordList{{0, "ALC Blank"},
                                                          {1, "ALC Integrator Zeroed"},
                                                          {2, "ALC Integrator Negative Error"},
                                                          {3, "ALC Integrator Positive Error"},
                                                          {4, "ALC Integrator Hold Low"},
                                                          {5, "ALC Integrator Hold High"}}));
    EXPECT_THAT(indicesOf(Rig{withHardwareId(3)}.selftest(404)), ElementsAre(0, 1, 2));
    EXPECT_THAT(indicesOf(Rig{"vector-early"}.selftest(405)), ElementsAre(0, 1, 2, 3, 12, 13, 14));
    // Test 408 reports a single record whose index depends on the hardware id: 2 for id 3 and 1
    // for id 4.
    EXPECT_THAT(indicesOf(Rig{withHardwareId(3)}.selftest(408)), ElementsAre(2));
    EXPECT_THAT(indicesOf(Rig{earlier}.selftest(408)), ElementsAre(1));
}

TEST(Output, ReportsProgressAlsoForTheBandsThatItLacks)
{
    // The figures are exact, including how each test rounds. Test 405 moves on in ninths, rounded
    // to the nearest: 2/9 is 22, 6/9 is 67 and 8/9 is 89. Test 407 cuts the fraction off, so that
    // 4/6 is 66.
    const std::pair<int, std::vector<int>> expected[] = {
        {405, {22, 44, 67, 89}},     {406, {33, 67, 83}}, {407, {16, 33, 50, 66, 83, 98}},
        {410, {16, 33, 50, 66, 83}}, {411, {33, 67, 83}}, {413, {14, 43, 71, 86}},
    };
    for (const auto& [number, percentages] : expected) {
        // A new rig for each test keeps the progress of one run out of the list of the next.
        Rig rig{withHardwareId(5, "vector-early")};
        rig.selftest(number);
        // The end points say nothing about the bands, so only the steps between them are compared.
        std::erase_if(rig.panel.progress, [](int percent) { return percent == 0 || percent == 100; });
        EXPECT_EQ(rig.panel.progress, percentages) << number;
    }
}

TEST(Output, DrivesTheModulatorWithTheCodesOfItsHardware)
{
    // In test 411 the last two codes lie evenly about the one before them: 2048 - 1000 = 1048 and
    // 2048 + 1000 = 3048 with id 4, 2548 - 1200 = 1348 and 2548 + 1200 = 3748 with id 5.
    const struct {
        int number;
        int hardwareId;
        const char* latch;
        std::vector<int> codes; // the first ones; the section's set-up begins with mid-scale
    } cases[] = {
        {407, 4, "ALC_MOD_BIAS_DAC", {2048, 2048, 2048, 2048}},
        {407, 5, "ALC_MOD_BIAS_DAC", {2048, 1675, 1565, 1385}},
        {408, 4, "ALC_MOD_BIAS_DAC", {2048, 2048}},
        {408, 5, "ALC_MOD_BIAS_DAC", {2048, 1385}},
        {409, 4, "ALC_MOD_OFFSET_DAC", {2048, 1500}},
        {409, 5, "ALC_MOD_OFFSET_DAC", {2048, 2030}},
        {410, 4, "ALC_MOD_BIAS_DAC", {2048, 2048}},
        {410, 5, "ALC_MOD_BIAS_DAC", {2048, 1500}},
        {411, 4, "ALC_REF_DAC", {2048, 2048, 2048, 1048, 3048}},
        {411, 5, "ALC_REF_DAC", {2048, 2548, 2548, 1348, 3748}},
    };
    for (const auto& [number, hardwareId, latch, codes] : cases) {
        Rig rig{withHardwareId(hardwareId)};
        const CallLog& calls = rig.trace();
        rig.selftest(number);
        std::vector<int> first = codesWritten(calls, latch);
        // Codes past the expected ones, such as the steps of a search, are cut off. If the run
        // wrote fewer, resize fills up with zeros, and as no expected code is 0 the comparison
        // then fails.
        first.resize(codes.size());
        EXPECT_EQ(first, codes) << number << " on hardware id " << hardwareId;
    }
}

// The simulated loop settles at once, so no verdict shows a wait that is too short.
TEST(Output, WaitsForTheLoopBeforeEachReading)
{
    // The waits must match in number and order, so a step that is added, dropped or moved in a
    // self-test shows here even when its readings stay the same.
    const struct {
        int number;
        int searchMsec; // left out below, since the number of a search's trials is its own affair
        std::vector<int> waits;
    } cases[] = {
        {404, 0, {100, 100, 100}},
        {405, 0, {750, 750, 750, 750, 500, 750, 750, 750, 750}},
        {406, 0, {150, 100, 50, 150, 100, 50}},
        {407, 400, {100, 50, 100, 50, 100, 50}},
        {408, 400, {100, 50, 250, 350}},
        {409, 400, {100, 50, 250, 250}},
        {410, 1000, {500, 100, 50, 100, 50, 100, 50, 100, 50, 100, 50, 100, 50, 5, 100, 50, 5}},
        {411, 1000, {200, 200, 250}},
        {412, 0, {100, 50, 250, 350}},
    };
    for (const auto& [number, searchMsec, expected] : cases) {
        Rig rig{"vector-early"};
        const CallLog& calls = rig.trace();
        rig.selftest(number);
        std::vector<int> waits = argumentsOf(calls, "delayMsec(");
        // This takes out each wait of that length, not just those of the search, so a fixed wait
        // of the same length would not be seen. Where searchMsec is 0 no search wait is taken out.
        std::erase(waits, searchMsec);
        EXPECT_EQ(waits, expected) << number;
    }
}

TEST(Output, EachTestHasItsOwnIdeaOfASettledDetector)
{
    // The percentage is the largest difference between two detector readings that the test still
    // takes as settled. The interval is the wait whose calls are counted to see how often it
    // tried.
    const struct {
        int number;
        double percent;
        const char* pairInterval;
    } cases[] = {{407, 0.6, "delayMsec(100)"}, {412, 1.0, "delayMsec(100)"}, {413, 0.3, "delayMsec(200)"}};
    for (const auto& test : cases) {
        // Runs the test with a rippling detector and returns how many of its pair waits were made.
        // A detector that counts as settled needs few of them, one that does not keeps the test
        // trying.
        const auto pairsAt = [&](double ripplePercent) {
            Rig rig;
            bool high = false;
            rig.host.rewriteReading = [&](const std::string& point, double volts) {
                // The flag flips on every reading, whatever the point, so two detector readings
                // taken one after the other always differ by the whole ripple.
                high = !high;
                return point == "RF: ALC_DET" && high ? volts * (1 + ripplePercent / 100) : volts;
            };
            const CallLog& calls = rig.trace();
            rig.selftest(test.number);
            return calls.count(test.pairInterval);
        };
        // The limit is closed in from both sides. For test 407 a ripple of 0.55 % must be accepted
        // within fewer than 31 waits, while 0.65 % must lead to 31 or more.
        EXPECT_LT(pairsAt(test.percent - 0.05), 31) << test.number;
        EXPECT_GE(pairsAt(test.percent + 0.05), 31) << test.number;
    }
}

TEST(Output, PutsItsLatchesBack)
{
    std::vector<std::string> latches{"RF: ATTEN", "RF: RF_BAND_SEL", "RF: RF_PULSE_MOD_MUX", "RF: MOD_PATH"};
    for (const char* name : {"AM_ENABLE", "BLANK_L", "LOG_OFFSET_DAC", "TC_ADJ_DAC", "MOD_OFFSET_DAC", "MOD_BIAS_DAC",
                             "BULK_R_DAC", "AM_INPUT_DAC", "REF_DAC", "DETECTOR_OFFSET_DAC", "DET_BW_SEL",
                             "INT_GATE_HOLD", "OPEN_LOOP_H", "RF_OFF_L", "SPEEDUP"}) {
        // The short names become full latch names, for example "RF: ALC_REF_DAC".
        latches.push_back(std::string{"RF: ALC_"} + name);
    }
    expectLatchesRestored(profile("analog"), 406, latches);

    // The power limit DAC joins the list only after the analog run, so that run is not asked about
    // it.
    latches.emplace_back("RF: POWER_LIMIT_DAC");
    for (int number = 401; number <= 413; ++number) {
        expectLatchesRestored(profile("vector"), number, latches);
    }
}

TEST(Output, CatchesBrokenParts)
{
    // The two values differ only in bit 1, which the unlevel records depend on. The heater fault
    // below uses 0xFB, which clears bit 2 instead, so neither fault disturbs the other's
    // condition.
    const Fault alwaysLevelled = stuck("RF: INT_CONDITION", 0xFF);
    const Fault neverLevelled = stuck("RF: INT_CONDITION", 0xFD);
    // Each entry pairs a fault with the test and the record that must catch it. A DAC stuck at
    // 2048 sits at mid-scale, so it is the records at the ends of the range, or the deltas, that
    // are named for it.
    const std::vector<BrokenPart> parts{
        {forced("RF: RF_LB3_GATE", 0.0), 401, "LB Amp 3 Gate Bias"},
        {forced("RF: ALC_TC", 0.0), 401, "ALC TC Voltage @25C"},
        {forced("RF: ALC_DET_HEATER", 0.0), 402, "ALC Detector Heater Voltage"},
        {stuck("RF: INT_CONDITION", 0xFB), 402, "ALC Detector Heater Status"},
        {stuck("RF: ALC_TC_ADJ_DAC", 2091), 403, "Temp Compensation Delta"},
        {forced("RF: +15VAF", 0.0), 403, "Temp Compensation Min"},
        {stuck("RF: ALC_REF_DAC", 2048), 404, "ALC Reference Min"},
        {stuck("RF: ALC_REF_DAC", 2048), 404, "ALC Reference Max"},
        {stuck("RF: ALC_RF_OFF_L", 0), 405, "ALC Mod Current Low Band max"},
        {stuck("RF: ALC_MOD_BIAS_DAC", 500), 405, "ALC Mod Bias Delta"},
        {stuck("RF: ALC_MOD_OFFSET_DAC", 500), 405, "ALC Mod Offset Delta"},
        {stuck("RF: ALC_REF_DAC", 2048), 405, "ALC Reference Delta"},
        {stuck("RF: RF_PULSE_MOD_MUX", 0), 406, "ALC Detector HET High"},
        {stuck("RF: ALC_OPEN_LOOP_H", 0), 406, "ALC Detector Lowband High"},
        {forced("RF: ALC_DET", -0.05), 406, "ALC Detector Lowband Min"},
        {forced("RF: ALC_LOG_DET", 0.3), 407, "ALC Logger Mid Delta"},
        {stuck("RF: ALC_DETECTOR_OFFSET_DAC", 4095), 407, "ALC Logger Low Delta"},
        {stuck("RF: ALC_DETECTOR_OFFSET_DAC", 2048), 408, "ALC Detector Offset Delta"},
        {stuck("RF: ALC_BULK_R_DAC", 2048), 409, "ALC Bulk R Delta"},
        {stuck("RF: ALC_BLANK_L", 1), 410, "ALC Blank"},
        {stuck("RF: ALC_BLANK_L", 0), 410, "ALC Integrator Negative Error"},
        {stuck("RF: ALC_OPEN_LOOP_H", 1), 410, "ALC Integrator Positive Error"},
        {stuck("RF: ALC_INT_GATE_HOLD", 1), 410, "ALC Integrator Hold Low"},
        {stuck("RF: ALC_HOLD_MUX", 0), 410, "ALC Integrator Hold High"},
        {stuck("RF: ALC_REF_DAC", 2048), 411, "ALC Low"},
        {stuck("RF: ALC_REF_DAC", 2048), 411, "ALC High"},
        {neverLevelled, 411, "ALC Unlevel Det Leveled"},
        {alwaysLevelled, 411, "ALC Unlevel Det Low"},
        {alwaysLevelled, 411, "ALC Unlevel Det High"},
        {stuck("RF: ALC_LOG_OFFSET_DAC", 2048), 412, "ALC Log Offset Delta"},
    };
    for (const char* name : kRfProfiles) {
        SCOPED_TRACE(name);
        expectCaught(profile(name), parts);
    }
    // These records are not found on all three profiles, so only the vector instrument is asked
    // for them. The NAN reading matters because every ordered comparison with it is false: a check
    // that only looks for values below or above the limits would let it pass.
    expectCaught(profile("vector"), {
                                        {forced("RF: RF_HB6_GATE", NAN), 401, "HB Amp 6 Gate Bias"},
                                        {stuck("RF: POWER_LIMIT_DAC", 4095), 413, "PowerLimit @DetLvl Out"},
                                        {stuck("RF: POWER_LIMIT_DAC", 4095), 413, "PowerLimit Low, Det Out"},
                                        {stuck("RF: POWER_LIMIT_DAC", 0), 413, "PowerLimit High Out"},
                                    });
}

TEST(Output, ScalesTheTemperatureDacsReadingsAndTolerancesTo0C)
{
    // Half-way to the zero of the DAC's reference the factor is 2; as far beyond it as 0 C is short of it, -1.
    const double zeroCrossing = 15.0 * 14.7 / 26.1 / 16.263218390804596;
    // Both cases fit a factor of 1 / (1 - sensor / zeroCrossing), with the crossing at about 0.519
    // V. Half of it gives 1 / 0.5 = 2, and twice it gives 1 / (1 - 2) = -1.
    for (const auto& [sensor, factor] : {std::pair{2 * zeroCrossing, -1.0}, {zeroCrossing / 2, 2.0}}) {
        Rig rig;
        // This must be the same 15.0 V as in zeroCrossing, which is proportional to the supply.
        rig.backplane.forcePoint("RF: +15VAF", 15.0);
        rig.backplane.forcePoint("RF: ALC_TC", sensor);
        rig.backplane.forcePoint("RF: ALC_REF_PLUS_AM", 0.2);
        const sim::Record min = rig.selftest(403).records.at(0);
        EXPECT_NEAR(min.value, 0.2 * factor, 1e-9);
        // The tolerance of 0.02 to either side is scaled by the size of the factor, not by its
        // sign. For 2 the window is 0.08 wide, and for -1 it is 0.04, with the upper limit still
        // above the lower one.
        EXPECT_NEAR(min.upper - min.lower, 2 * 0.02 * std::abs(factor), 1e-9);
    }
}

TEST(Output, ScalesTheReferenceByItsClampWhereThatHoldsIt)
{
    Rig rig;
    rig.backplane.forcePoint("RF: ALC_TC", 0.5); // the PTAT voltage is 9.7625 V, against 8.25 V at 0 C
    // With a reading of 1 V the recorded value is the scaling factor itself, so the expectations
    // below can be written as plain ratios.
    rig.backplane.forcePoint("RF: ALC_REF_PLUS_AM", 1.0);
    rig.backplane.forcePoint("RF: -15VAF", -15.0);
    const sim::RunResult result = rig.selftest(404);
    // The maximum follows the PTAT voltage, about 0.845. The minimum is held by the clamp both
    // warm and at 0 C, so its factor stays close to 1, about 0.9986.
    EXPECT_NEAR(valueOf(result, "ALC Reference Max"), 8.25 / 9.7625, 1e-5);
    EXPECT_NEAR(valueOf(result, "ALC Reference Min"), 3.01061 / 3.01492, 1e-5);

    // A clamp that holds the output when it is warm, but not at 0 C.
    rig.backplane.forcePoint("RF: -15VAF", -20.0);
    // Now the factor is about 0.919, between the two ratios above, since the clamp acts on only
    // one of the two voltages.
    EXPECT_NEAR(valueOf(rig.selftest(404), "ALC Reference Min"), 3.68672 / 4.01062, 1e-5);
}

// The last record of test 407 is the difference of two results. If both searches fail, plain
// subtraction would give -999 - (-999) = 0, which looks like a perfect reading, so the record has
// to come out as -999 too.
TEST(Output, AFailedSearchGivesMinus999AndTwoDoNotCancel)
{
    constexpr double kFailed = -999.0;
    // Each expected value is -999 or a forced reading plus the record's temperature coefficient.
    // For example, "PowerLimit Low Out" is the 1.0 V of the clamp less 0.041, and the detector
    // deltas are 0 because the detector reading never changes.
    const struct {
        int number;
        double referenceCelsius;
        std::vector<std::tuple<int, std::string, double>> records;
    } cases[] = {
        {407,
         38.6,
         {{4, "ALC Logger High Delta", kFailed - 0.65},
          {5, "ALC Logger Mid Delta", kFailed - 0.5},
          {8, "ALC Logger Low Delta", kFailed - 2.02},
          {9, "ALC Logger High-Low Delta", kFailed - 0.018}}},
        {408, 38.6, {{3, "ALC Detector Offset Delta", kFailed + 0.004}}},
        {409, 38.6, {{1, "ALC Bulk R Delta", kFailed}}},
        {413,
         38.3,
         {{0, "PowerLimit High Out", kFailed + 0.233},
          {1, "PowerLimit @DetLvl Out", kFailed - 0.123},
          {2, "PowerLimit @DetLvl, Det Delta", 0.0},
          {3, "PowerLimit @DAC-100, Out", 1.0 - 0.105},
          {4, "PowerLimit @DAC-100, DetDelta", 0.0},
          {5, "PowerLimit Low Out", 1.0 - 0.041},
          {6, "PowerLimit Low, Det Out", -0.001}}},
    };
    for (const auto& [number, referenceCelsius, records] : cases) {
        SCOPED_TRACE(number);
        Rig rig;
        // A detector that stays at -0.001 V whatever the DACs do gives the searches nothing to
        // find, so they run to their end and fail.
        rig.backplane.forcePoint("RF: ALC_DET", -0.001);
        rig.backplane.forcePoint("RF: ALC_POWER_CLAMP", 1.0);
        // The sensor gives 0.01 V per degree, so 38.6 + 55 = 93.6 C becomes 0.936 V.
        rig.backplane.forcePoint("RF: ALC_TC", (referenceCelsius + 55) / 100); // each term is its whole coefficient
        const sim::RunResult result = rig.selftest(number);
        EXPECT_TRUE(failed(result));
        EXPECT_THAT(rig.host.log, HasSubstr(number == 413 ? "Setting RF: ALC_REF_DAC at 1000"
                                                          : "Setting ALC_MOD_OFFSET_DAC at 4095"));

        RecordList names;
        for (const auto& [index, name, value] : records) {
            names.emplace_back(index, name);
            EXPECT_NEAR(valueOf(result, name), value, 1e-9) << name;
        }
        // The whole list is compared as well, so that a record which was added, left out or moved
        // fails even if the values above are right.
        EXPECT_EQ(recordsOf(result), names);
    }
}

TEST(Output, ASearchForMoreRfThanThereIsStopsAtItsLimitAndParksTheDac)
{
    // `limit` is the last code that the search may try, and `parked` is the code that it leaves in
    // the DAC after giving up.
    const struct {
        int number;
        const char* latch;
        int limit;
        int parked;
    } cases[] = {
        {407, "ALC_MOD_OFFSET_DAC", 300, 4095},
        {408, "ALC_MOD_OFFSET_DAC", 200, 4095},
        {409, "ALC_MOD_OFFSET_DAC", 0, 4095},
        {413, "ALC_REF_DAC", 3450, 1000},
    };
    for (const auto& [number, latch, limit, parked] : cases) {
        SCOPED_TRACE(number);
        Rig rig{withGainError(-60.0)};
        const CallLog& calls = rig.trace();
        EXPECT_TRUE(failed(rig.selftest(number)));
        const std::vector<int> codes = codesWritten(calls, latch);
        // The direction of the search follows from the two codes. The offset DAC is searched
        // downwards and parked at 4095, so its lowest code is the limit. The reference DAC is
        // searched upwards and parked at 1000, so there it is the highest.
        EXPECT_EQ(limit < parked ? std::ranges::min(codes) : std::ranges::max(codes), limit);
        // codesWritten has already dropped the write that restores the latch, so the last code
        // left is the parking one.
        EXPECT_EQ(codes.back(), parked);
    }
}

TEST(Output, OneFailedSearchOfTheLoggerTestSpoilsBothRecordsThatUseIt)
{
    Rig rig;
    // This is 38.6 C, the reference temperature of the logger test, at which the temperature terms
    // are zero and leave the bare results.
    rig.backplane.forcePoint("RF: ALC_TC", 0.386);
    rig.backplane.forcePoint("RF: ALC_LOG_DET", 0.25);
    // The detector is held down only until the log reports the first failed search. From then on
    // the real readings come through, so the later searches can succeed and exactly one result is
    // -999.
    rig.host.rewriteReading = [&](const std::string& point, double volts) {
        const bool gaveUp = rig.host.log.find("Iteration failed....") != std::string::npos;
        return point == "RF: ALC_DET" && !gaveUp ? -0.001 : volts;
    };
    const sim::RunResult result = rig.selftest(407);
    // With one good result of 0.25 V the failure is calculated through and not replaced: (0.25 +
    // 999) * 1000 = 999250 here, and -999 - 0.25 = -999.25 below. Both lie far outside any
    // plausible reading.
    EXPECT_NEAR(valueOf(result, "ALC Logger High Delta"), 999'250.0, 1e-6);
    EXPECT_NEAR(valueOf(result, "ALC Logger High-Low Delta"), -999.25, 1e-6);
}

TEST(Output, TheIntegratorTestKeepsItsStepsWithinTheDac)
{
    Rig rig;
    // A constant integrator voltage cannot be brought to zero, so the search for it fails and
    // leaves the DAC at 4095, where the next steps would overrun its range.
    rig.backplane.forcePoint("RF: ALC_LOOP_INT", 13.0);
    const CallLog& calls = rig.trace();
    const sim::RunResult result = rig.selftest(410);
    EXPECT_EQ(valueOf(result, "ALC Integrator Zeroed"), -15.0);
    EXPECT_EQ(valueOf(result, "ALC Integrator Negative Error"), -999.0);

    // From the 4095 at which the failed search has left it: no step up, one down, the hold's capped and its 300 down.
    const std::vector<int> codes = codesWritten(calls, "ALC_MOD_OFFSET_DAC");
    // Only the end of the list counts, since the codes before it belong to the search. The steps
    // are 100 and 300: 4095 - 100 = 3995 and 4095 - 300 = 3795.
    EXPECT_THAT(std::vector(codes.end() - 7, codes.end()), ElementsAre(4095, 4095, 3995, 4095, 4095, 4095, 3795));

    Rig low;
    // The lower end is reached with a latch that reads 50 whatever is written: 50 - 100 = -50 has
    // to be reported and replaced by 0.
    low.backplane.stickLatch("RF: ALC_MOD_OFFSET_DAC", 50);
    EXPECT_EQ(valueOf(low.selftest(410), "ALC Integrator Positive Error"), -999.0);
    EXPECT_THAT(low.host.log, HasSubstr("ModOffset DAC value (-50) is out of range"));
    EXPECT_THAT(low.host.log, HasSubstr("currently at 50.  Will change to 0.\n"));
}

TEST(Output, TheUnlevelTestTurnsToItsAlternatePlanWhenTheBiasRunsOut)
{
    // A loss of 15 dB is too much for the first plan but not for the alternate one, so the test
    // still has to pass.
    Rig rig{withGainError(-15.0)};
    const CallLog& calls = rig.trace();
    EXPECT_TRUE(passed(rig.selftest(411)));
    EXPECT_THAT(rig.host.log, HasSubstr("Using alternate iteration test plan.\n"));
    // The first plan gets no further than its 2548. The alternate plan works about 2048 with the
    // same steps of 1200: 2048 - 1200 = 848 and 2048 + 1200 = 3248.
    EXPECT_THAT(codesWritten(calls, "ALC_REF_DAC"), ElementsAre(2048, 2548, 2048, 2048, 848, 3248));
    EXPECT_THAT(codesWritten(calls, "ALC_MOD_OFFSET_DAC"), ElementsAre(2048, 2348, 2048));
    EXPECT_THAT(codesWritten(calls, "ALC_SPEEDUP"), ElementsAre(1, 0, 1));
}

TEST(Output, TheUnlevelTestFailsWhenItsAlternatePlanDoes)
{
    Rig rig{withGainError(-80.0)};
    const CallLog& calls = rig.trace();
    const sim::RunResult result = rig.selftest(411);
    EXPECT_TRUE(failed(result));
    EXPECT_FALSE(result.records.at(0).passed());
    // The bias has run down to its lowest code, so the search ended for want of range.
    EXPECT_EQ(codesWritten(calls, "ALC_MOD_BIAS_DAC").back(), 0);
    // The second 1 of the successful run above is absent, because the test stops before it gets
    // there.
    EXPECT_THAT(codesWritten(calls, "ALC_SPEEDUP"), ElementsAre(1, 0));
}

TEST(Output, ThePowerLimitsCodeIsTruncatedAndUsedFrom100To4000)
{
    // The section's set-up and the first record each write 4095.
    const std::pair<double, std::vector<int>> cases[] = {
        {99.9, {4095, 4095, 3995, 40}},
        {100.1, {4095, 4095, 100, 0, 40}},
        {4000.9, {4095, 4095, 4000, 3900, 40}},
        {4001.1, {4095, 4095, 3995, 40}},
    };
    for (const auto& [exactCode, codes] : cases) {
        Rig rig;
        rig.backplane.forcePoint("RF: +5VF", 5.0);
        // This is the self-test's formula turned round: it yields the detector voltage from which
        // the test should calculate exactCode. The 5.0 must agree with the supply forced above.
        rig.backplane.forcePoint("RF: ALC_DET", -(0.035 + 5.0 * exactCode / 4095 * 49 / 79));
        const CallLog& calls = rig.trace();
        rig.selftest(413);
        EXPECT_EQ(codesWritten(calls, "POWER_LIMIT_DAC"), codes) << exactCode;
    }
}

TEST(Output, SkipsTheStepsBetweenRecordsAfterAnAbort)
{
    // The named wait belongs to a step between two records, so it must not occur at all when the
    // operator aborts at the first prompt.
    for (const auto& [number, skippedCall] : {std::pair{405, "delayMsec(500)"}, {413, "delayMsec(4000)"}}) {
        Rig rig;
        rig.setFlag("InteractiveDebug", "MEDIUM");
        rig.panel.answers = {"Abort"};
        const CallLog& calls = rig.trace();
        EXPECT_EQ(rig.selftest(number).outcome(), OPERATION_ABORTED);
        EXPECT_EQ(calls.count(skippedCall), 0) << number;
    }
}

TEST(Output, ARepeatedRecordKeepsTheReferenceThatWasTakenAheadOfIt)
{
    // `times` is the number of calls in a run whose record is repeated. A second reference
    // measurement during the repeat would raise it and would no longer show the state from before
    // the record.
    const struct {
        int number;
        int record; // counted from 0
        const char* referenceCall;
        int times;
    } cases[] = {
        {405, 6, "delayMsec(500)", 1},
        {413, 1, "delayMsec(4000)", 1},
        {413, 3, "readLatch(\"RF: POWER_LIMIT_DAC\")", 2}, // the other one saves it
    };
    for (const auto& [number, record, referenceCall, times] : cases) {
        Rig rig;
        rig.setFlag("InteractiveDebug", "MEDIUM");
        // One "Cont" is given for each record ahead of the chosen one, and then that one is
        // repeated. For test 405, six of them lead to the seventh record, "ALC Mod Bias Delta".
        rig.panel.answers.assign(record, "Cont");
        rig.panel.answers.emplace_back("Repeat Cond");
        const CallLog& calls = rig.trace();
        const sim::RunResult result = rig.selftest(number);
        EXPECT_TRUE(passed(result));
        // One prompt more than there are records proves that the repeat took place and that it did
        // not add a record of its own.
        EXPECT_EQ(rig.panel.prompts.size(), result.records.size() + 1);
        EXPECT_EQ(calls.count(referenceCall), times) << number << ", record " << record;
    }
}
