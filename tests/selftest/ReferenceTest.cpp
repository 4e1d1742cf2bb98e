/*
 * Checks self-tests 201 to 208 on simulated instruments: they must pass on healthy profiles,
 * report the expected records, put back what they change and notice a broken part. The shared
 * helpers run a self-test by number and compare its records or latches, while tests with special
 * needs build a Rig, arrange the panel or the replies, and then ask the instrument for its state.
 */
#include "tests/support/SelfTestChecks.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

TEST(Reference, PassesOnEveryHealthyInstrument)
{
    for (const char* name : kAllProfiles) {
        expectHealthy(profile(name), 200, 299);
    }
}

TEST(Reference, ReportsItsRecords)
{
    const sim::Profile vector = profile("vector");
    expectRecords(vector, 201,
                  {{0, "Reference Ground"}, {1, "+32V Reference Voltage"}, {2, "+8.2V Regulator Voltage"}});
    expectRecords(vector, 202, {{0, "100MHz Tank DAC Adjust"}, {1, "100MHz Detector", 0.022}}, 38.3);
    expectRecords(vector, 203, {{0, "Tune Volt (Int, LBW)"}});
    expectRecords(vector, 204,
                  {{0, "Ref Oscillator DAC min"}, {1, "Ref Oscillator DAC max"}, {2, "Ref Oscillator delta"}});
    expectRecords(vector, 205,
                  {{0, "HBW, Gain 1"},
                   {1, "HBW, Gain 2"},
                   {2, "HBW, Gain 3"},
                   {3, "HBW, Gain 4"},
                   {4, "HBW, Gain 5"},
                   {5, "Low fbBW, High capBW, Gain 3"},
                   {6, "Low fbBW, Low capBW, Gain 3"}});
    expectRecords(vector, 206, {{0, "Ref Divider Low"}, {1, "Ref Divider High"}});
    expectRecords(vector, 207,
                  {{0, "PLL Unlock Detector Locked"}, {1, "PLL Unlock Detector Low"}, {2, "PLL Unlock Detector High"}});
    expectRecords(vector, 208, {{0, "500 MHz Detector", 0.005}, {1, "1 GHz Detector"}}, 38.6);
}

TEST(Reference, PutsItsLatchesAndNfBack)
{
    for (int number = 202; number <= 208; ++number) {
        expectLatchesRestored(profile("vector"), number,
                              {"RF: ATTEN", "RF: REF_DIVIDER", "RF: REF_CTL", "RF: REF_PLL_GAIN_BW",
                               "RF: REF_INT_REF_OSC_TUNE_DAC", "RF: REF_DOVREL_00", "RF: INT_ENABLE"});
        // A new Rig for each number, so that one self-test cannot hide what another failed to put
        // back.
        Rig rig;
        // Differs from the usual 40 by only 0.000125, so a restore that rounds the value or falls
        // back to 40 is noticed.
        rig.scpi("DIAG:REF:NF 40.000125");
        EXPECT_TRUE(passed(rig.selftest(number)));
        EXPECT_DOUBLE_EQ(std::stod(rig.scpi("DIAG:REF:NF?")), 40.000125) << number;
    }
}

TEST(Reference, StaysLockedWhenItCouldNotLearnNf)
{
    for (const char* reply : {"", "garbage\n"}) {
        Rig rig;
        // Only what the self-test gets to read is altered. The query further down still sees the
        // true value, or std::stod would throw on these replies.
        rig.host.rewriteReply = replyTo("REF:NF?", reply);
        // One Rig serves all the numbers here, so a wrong NF left by one self-test would also meet
        // the next.
        for (int number = 202; number <= 208; ++number) {
            EXPECT_TRUE(passed(rig.selftest(number)));
            EXPECT_EQ(std::stod(rig.scpi("DIAG:REF:NF?")), 40.0) << number;
        }
    }
}

TEST(Reference, SkipsRecordsButNotProgressOrRestoresAfterTheAbortKey)
{
    Rig rig;
    // One poll for the begin and two for the set-up leave poll 7 to the fourth record, index 3,
    // which is still reported.
    rig.panel.abortAtPoll = 7; // the begin's, two of the set-up, then one a record
    const CallLog& calls = rig.trace();
    const sim::RunResult result = rig.selftest(205);

    EXPECT_EQ(result.outcome(), OPERATION_ABORTED);
    EXPECT_THAT(indicesOf(result), ElementsAre(0, 1, 2, 3));
    // Eight steps of 12.5 percent cut to whole numbers, as 37.5 to 37, go on to 100 although three
    // of the seven records are skipped.
    EXPECT_THAT(rig.panel.progress, ElementsAre(0, 0, 12, 25, 37, 50, 62, 75, 87, 100));
    // The order matters: the latch is back before the verdict is given, and NF follows after it.
    // 871 is 1023 with the bits 0x98 cleared.
    EXPECT_THAT(calls.only({"setLatch(\"RF: INT_ENABLE\"", "operationFinished", "sendScpi(\":DIAG:REF:NF  "}),
                ElementsAre("setLatch(\"RF: INT_ENABLE\", 871)", "setLatch(\"RF: INT_ENABLE\", 1023)",
                            "operationFinished(5)", "sendScpi(\":DIAG:REF:NF  40.00000000\", -1)"));
}

TEST(Reference, CatchesBrokenParts)
{
    const Fault openGainSwitch{"the third gain switch open", [](Rig& rig) {
                                   sim::Latch& gain = rig.backplane.latch("RF: REF_PLL_GAIN_BW");
                                   // Each write that clears bit 0x04 is followed by one that sets
                                   // it again, so 3 becomes 7. The test of the bit also keeps the
                                   // corrective write from causing another. The capture refers to
                                   // the backplane's latch, not to the local name, and so outlives
                                   // this function.
                                   gain.written.subscribe([&gain] {
                                       if ((gain.value() & 0x04) == 0) {
                                           gain.write(gain.value() | 0x04);
                                       }
                                   });
                               }};
    // A row holds a fault, the self-test to run and the record that must notice it. One fault has
    // two rows where two records must each fail, and one latch stuck at different codes, 255 or
    // 180, must be caught by different records of 202.
    expectCaught(profile("vector"), {
                                        {forced("RF: +8.2VREG", 7.0), 201, "+8.2V Regulator Voltage"},
                                        {stuck("RF: REF_PELK_TANK_DAC", 255), 202, "100MHz Tank DAC Adjust"},
                                        {stuck("RF: REF_PELK_TANK_DAC", 180), 202, "100MHz Detector"},
                                        {stuck("RF: REF_CTL", 6), 203, "Tune Volt (Int, LBW)"},
                                        {stuck("RF: REF_INT_REF_OSC_TUNE_DAC", 8192), 204, "Ref Oscillator delta"},
                                        {openGainSwitch, 205, "HBW, Gain 3"},
                                        {stuck("RF: REF_DIVIDER", 2), 206, "Ref Divider High"},
                                        {stuck("RF: INT_CONDITION", 0x00), 207, "PLL Unlock Detector Locked"},
                                        {stuck("RF: INT_CONDITION", 0x80), 207, "PLL Unlock Detector Low"},
                                        {forced("RF: PELK_TUNE_VOLT", 11.8), 207, "PLL Unlock Detector Locked"},
                                        {forced("RF: PELK_TUNE_VOLT", 11.8), 207, "PLL Unlock Detector High"},
                                        {forced("RF: 1GHZ_DET", 0.1), 208, "1 GHz Detector"},
                                    });
}
