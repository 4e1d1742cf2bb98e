/*
 * Runs self-tests 501 to 508 on simulated instruments and checks which of them exist, what they
 * record and what state they leave behind. The expect helpers take a profile directly; the other
 * checks build a Rig, arrange its flags, answers or host replies, and only then run a self-test
 * and read its result by record name or index. Every test builds its own instruments, so nothing
 * carries over to the next one. Within a test the rig keeps its state after a run, which is what
 * lets the abort test query FM afterwards.
 */
#include "tests/support/SelfTestChecks.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Modulation, PassesOnEveryHealthyInstrument)
{
    for (const char* name : kAllProfiles) {
        sim::Profile instrument = profile(name);
        // Adds to the options that the profile already has. Without these two some tests could be
        // absent and so go unchecked: K3A brings 501 to 507 and K3B brings 508.
        instrument.options.insert({"K3A", "K3B"});
        expectHealthy(instrument, 500, 599);
    }
}

TEST(Modulation, HasTheTestsOfItsOptions)
{
    // Replaces the whole option set, so the profile's own options cannot add to the numbers
    // returned.
    const auto testsWith = [](decltype(sim::Profile::options) options) {
        sim::Profile instrument = profile("vector");
        instrument.options = std::move(options);
        std::vector<int> numbers = Rig{instrument}.selftests().numbers();
        // Integer division keeps one block of a hundred: 508 / 100 is 5 and stays, while 499 gives
        // 4 and 600 gives 6, so both are erased.
        std::erase_if(numbers, [](int number) { return number / 100 != 5; });
        return numbers;
    };
    EXPECT_THAT(testsWith({}), IsEmpty());
    EXPECT_THAT(testsWith({"K3A"}), ElementsAre(501, 502, 503, 504, 505, 506, 507));
    EXPECT_THAT(testsWith({"K3B"}), ElementsAre(508));
    EXPECT_THAT(testsWith({"K3C"}), ElementsAre(508));
    // Either option is enough for 508, and the two together must not list it twice.
    EXPECT_THAT(testsWith({"K3B", "K3C"}), ElementsAre(508));
}

TEST(Modulation, ReportsItsRecords)
{
    const sim::Profile vector = profile("vector");
    expectRecords(vector, 501, {{0, "+9VAF"}, {1, "+2V_REF"}, {2, "+10V_REF"}, {3, "Modulation Ground"}});
    expectRecords(vector, 502, {{0, "DDS Output Ground"}, {1, "DDS Output MIN"}, {2, "DDS Output MAX"}});
    expectRecords(vector, 503, {{0, "FM Output Ground"}, {1, "FM Output +2V Ref"}, {2, "FM Output DDS"}});
    expectRecords(vector, 504, {{0, "DDS at Min"}, {1, "DDS at Gnd"}, {2, "DDS at Max"}, {3, "FM ADC Delta"}});
    expectRecords(vector, 505, {{0, "DDS at Min"}, {1, "DDS at Gnd"}, {2, "DDS at Max"}, {3, "FM DAC Delta", -0.033}},
                  38.3);
    expectRecords(vector, 506, {{0, "AM Output Ground"}, {1, "AM Output +2V Ref"}, {2, "AM Output DDS"}});
    expectRecords(vector, 508, {{0, "Pulse Disabled"}, {1, "Pulse Enabled"}});
}

TEST(Modulation, AmToAlcHasTheIndicesAndTermsOfItsHardware)
{
    // The index is not the position in the list. The four Mid and Max records of the minus inputs
    // carry 10 to 13, and their neighbours 4 and 5 keep low numbers, so renumbering in running
    // order would break the match.
    expectRecords(profile("analog"), 507,
                  {{0, "AM Disabled"},
                   {1, "AM- Lin Input DAC Min"},
                   {10, "AM- Lin Input DAC Mid", -0.055},
                   {11, "AM- Lin Input DAC Max", -0.095},
                   {4, "AM+ Lin Input DAC Max", -0.029},
                   {5, "AM- Exp Input DAC Min"},
                   {12, "AM- Exp Input DAC Mid", -0.47},
                   {13, "AM- Exp Input DAC Max", -0.93},
                   {14, "AM+ Exp Input DAC Max", -0.014}});
    // Same indices and names as on the analog instrument, but other terms: record 10 has 0.0163
    // here and -0.055 there.
    expectRecords(profile("microwave"), 507,
                  {{0, "AM Disabled"},
                   {1, "AM- Lin Input DAC Min"},
                   {10, "AM- Lin Input DAC Mid", 0.0163},
                   {11, "AM- Lin Input DAC Max", 0.029},
                   {4, "AM+ Lin Input DAC Max"},
                   {5, "AM- Exp Input DAC Min"},
                   {12, "AM- Exp Input DAC Mid", 0.304},
                   {13, "AM- Exp Input DAC Max", 0.616},
                   {14, "AM+ Exp Input DAC Max", -0.664}});

    // The vector instrument also gives nine records, with 15 to 18 where the other two have 10 to
    // 13. Index 14 is shared by all three.
    Rig rig{"vector"};
    EXPECT_THAT(indicesOf(rig.selftest(507)), ElementsAre(0, 1, 15, 16, 4, 5, 17, 18, 14));
    // Progress is not reported once per record: there are six reports for nine records, and the
    // first two are both 0.
    EXPECT_THAT(rig.panel.progress, ElementsAre(0, 0, 20, 40, 60, 80));
}

TEST(Modulation, PutsItsLatchesBack)
{
    const sim::Profile vector = profile("vector");
    expectLatchesRestored(vector, 503, {"RF: ATTEN", "RF: MOD_PATH"});
    expectLatchesRestored(vector, 504, {"RF: INT_ENABLE", "RF: ATTEN", "RF: MOD_PATH"});
    expectLatchesRestored(vector, 505, {"RF: INT_ENABLE", "RF: ATTEN", "RF: MOD_PATH"});
    expectLatchesRestored(vector, 506, {"RF: RF_PULSE_MOD_MUX", "RF: ALC_AM_ENABLE", "RF: ATTEN", "RF: MOD_PATH"});
    expectLatchesRestored(vector, 507,
                          {"RF: ALC_RF_OFF_L", "RF: ATTEN", "RF: MOD_PATH", "RF: ALC_REF_DAC", "RF: ALC_TC_ADJ_DAC",
                           "RF: ALC_OPEN_LOOP_H", "RF: ALC_AM_INPUT_DAC", "RF: ALC_AM_ENABLE"});
    expectLatchesRestored(vector, 508,
                          {"RF: ATTEN", "RF: RF_BAND_SEL", "RF: ALC_REF_DAC", "RF: ALC_RF_OFF_L", "RF: ALC_DET_BW_SEL",
                           "RF: RF_PULSE_MOD_MUX", "RF: POWER_LIMIT_DAC"});

    // On this instrument 507 and 508 work on latches of both boards, so the lists mix the two
    // prefixes: the level DAC is on MW, while the modulation path and the AM input DAC stay on RF.
    const sim::Profile microwave = profile("microwave");
    expectLatchesRestored(microwave, 507,
                          {"MW: ALC_RF_OFF_L", "MW: ATTEN", "RF: MOD_PATH", "MW: ALC_LVL_DAC", "MW: ALC_OPEN_LOOP_H",
                           "RF: ALC_AM_INPUT_DAC", "RF: ALC_AM_ENABLE", "MW: ALC_AM_ENABLE_L"});
    expectLatchesRestored(
        microwave, 508,
        {"MW: ALC_LVL_DAC", "MW: ALC_RF_OFF_L", "MW: LB_DET_BW_SEL", "RF: RF_PULSE_MOD_MUX", "MW: MOD_OUT_OPEN_H"});
}

TEST(Modulation, SwitchesFmOffAlsoAfterAnAbort)
{
    Rig rig;
    // At this setting the run asks the panel for an answer at a record, which is what gives the
    // abort a place to happen.
    rig.setFlag("InteractiveDebug", "MEDIUM");
    for (const int number : {504, 505}) {
        // Set anew for each run. The single answer meets the first record, so "DDS at Min" is
        // already measured when the run stops.
        rig.panel.answers = {"Abort"};
        const sim::RunResult result = rig.selftest(number);
        EXPECT_EQ(result.outcome(), OPERATION_ABORTED);
        // Guards the next check: had FM never been switched on, finding it off afterwards would
        // prove nothing.
        EXPECT_GT(valueOf(result, "DDS at Min"), 0.5) << "FM was on";
        EXPECT_EQ(rig.scpi("FM:STAT?"), "0\n");
    }
}

TEST(Modulation, FmAdcAveragesItsReadingsAndFailsWhenOneIsMissing)
{
    Rig rig;
    int count = 0;
    // Replaces each ADC reply with a running number and lets other replies through unchanged. The
    // counter is held by reference, so it runs on across the records of one self-test.
    rig.host.rewriteReply = [&](const std::string& command, const std::string& reply) {
        if (!containing("MOD:ADC?")(command)) {
            return reply;
        }
        // The increment comes before the comparison, so the 30th reading is the empty one. At 25
        // readings a record it falls in the second batch, 26 to 50.
        return ++count == 30 ? std::string{} : std::to_string(count);
    };
    const sim::RunResult result = rig.selftest(504);

    EXPECT_EQ(valueOf(result, "DDS at Min"), 13.0); // the mean of 1 to 25
    // One missing reading makes the whole mean NaN; it is not averaged over the 24 that remain.
    EXPECT_THAT(valueOf(result, "DDS at Gnd"), testing::IsNan());
    // The third batch is 51 to 75 with a mean of 63, so the delta is Min minus Max, or -50. The
    // NaN of the middle record does not spread to it, and the batch starting at 51 shows that
    // reading went on after the gap.
    EXPECT_EQ(valueOf(result, "FM ADC Delta"), 13.0 - 63.0);
}

TEST(Modulation, CatchesBrokenParts)
{
    // The inner lambda copies the command because it outlives this call and runs later, on the rig
    // it is handed.
    const auto refused = [](const std::string& command) {
        return Fault{command + " refused", [=](Rig& rig) { rig.host.refuseCommand = containing(command); }};
    };
    // Each row pairs a fault with a test and the record that has to show it. One fault can have
    // several rows, and a two-state latch gets one for each stuck value: the pulse switch held at
    // 0 must spoil "Pulse Disabled", and held at 1 "Pulse Enabled".
    expectCaught(profile("vector"), {
                                        {forced("RF: +2V_REF", 1.9), 501, "+2V_REF"},
                                        {refused("DC MAX"), 502, "DDS Output MAX"},
                                        {stuck("RF: MOD_PATH", 24), 503, "FM Output Ground"},
                                        {stuck("RF: MOD_PATH", 24), 503, "FM Output DDS"},
                                        {stuck("RF: MOD_PATH", 0), 504, "FM ADC Delta"},
                                        {refused("MOD:ADC?"), 504, "DDS at Gnd"},
                                        {refused("MOD:ADC?"), 504, "FM ADC Delta"},
                                        {refused("OBGAIN"), 505, "FM DAC Delta"},
                                        {stuck("RF: MOD_PATH", 4), 506, "AM Output +2V Ref"},
                                        {stuck("RF: ALC_AM_ENABLE", 1), 507, "AM Disabled"},
                                        {stuck("RF: ALC_AM_ENABLE", 1), 507, "AM- Exp Input DAC Max"},
                                        {stuck("RF: ALC_AM_INPUT_DAC", 4095), 507, "AM- Lin Input DAC Mid"},
                                        {stuck("RF: RF_PULSE_MOD_MUX", 0), 508, "Pulse Disabled"},
                                        {stuck("RF: RF_PULSE_MOD_MUX", 1), 508, "Pulse Enabled"},
                                    });
    expectCaught(profile("microwave"), {
                                           {stuck("MW: ALC_AM_ENABLE_L", 1), 507, "AM+ Lin Input DAC Max"},
                                           {stuck("MW: ALC_RF_OFF_L", 0), 508, "Pulse Disabled"},
                                           {stuck("RF: RF_PULSE_MOD_MUX", 1), 508, "Pulse Enabled"},
                                       });
}
