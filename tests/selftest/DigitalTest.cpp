/*
 * Checks the digital self-tests 101 to 104, the attenuator tests 601 to 603 and the power supply
 * test 1001 on simulated instruments. Some cases hand a profile, a test number and a table of
 * records, latches or faults to a shared check. The others build a Rig, bend latches or test
 * points on its backplane, run selftest() and read the returned records, the call log or the host
 * log. There a fault or a trace has to be in place before the run that it is meant to affect or
 * record.
 */
#include "simulator/circuits/digital/JtagChain.h"
#include "tests/support/SelfTestChecks.h"

#include <gmock/gmock.h>

#include <cmath>

using testing::ElementsAre;
using testing::HasSubstr;

TEST(Digital, PassesOnEveryHealthyInstrument)
{
    for (const char* name : kAllProfiles) {
        expectHealthy(profile(name), 100, 199);
    }
}

TEST(Digital, ReportsItsRecords)
{
    const sim::Profile vector = profile("vector");
    expectRecords(vector, 101, {{0, "PCI Bridge FPGA Comm"}, {1, "Analog FPGA Comm"}, {2, "Reference FPGA Comm"}});
    expectRecords(vector, 102, {{0, "JTAG Chain"}});
    expectRecords(vector, 103,
                  {{0, "DCOM"},
                   {1, "+5.1V Standby Voltage"},
                   {2, "+3.3VDF"},
                   {3, "+5VDF"},
                   {4, "+12VDF"},
                   {5, "Bridge VCCO +3.3V"},
                   {6, "Bridge VCCAUX"},
                   {7, "Bridge VCCINT"},
                   {8, "Bridge VCCO +3.00V"},
                   {9, "ADC Reference +2.5V"},
                   {10, "Fan Voltage"},
                   {11, "Digital Temp Sense"}});
    expectRecords(vector, 104,
                  {{0, "Sweep Out Disabled"}, {1, "Sweep Out Min"}, {2, "Sweep Out Mid"}, {3, "Sweep Out Max"}});
}

TEST(Digital, PutsItsLatchesBack)
{
    expectLatchesRestored(profile("vector"), 101, {"RF: PCI_TEST_REGISTER", "RF: TEST_LATCH", "RF: REF_TEST_LATCH"});
    expectLatchesRestored(profile("vector"), 104, {"RF: SWEEP_OUT_DAC", "RF: SWEEP_OUT_DAC_SEL"});
}

TEST(Digital, CatchesBrokenParts)
{
    // The return type must stay auto&. Plain auto would hand back a copy, and pop_back or
    // push_back would then leave the rig's own chain whole.
    const auto devices = [](Rig & rig) -> auto&
    {
        return rig.instrument.circuit<sim::JtagChain>().devices;
    };
    // The inner lambda runs long after this call has returned, so it copies the reply instead of
    // referring to the parameter.
    const auto jtagReply = [](const std::string& reply) {
        return Fault{"the reply " + reply, [=](Rig& rig) { rig.host.rewriteReply = replyTo("2102", reply); }};
    };
    // Each row is a fault, the test to run and the record that has to fail. The replies are empty,
    // cut off after the opening quote, and 100 digits without quotes. NAN has its own row because
    // it compares false with both limits, so a check for too low or too high alone would pass it.
    expectCaught(profile("vector"),
                 {
                     {stuck("RF: PCI_TEST_REGISTER", 0xFFFFFFFF), 101, "PCI Bridge FPGA Comm"},
                     {stuck("RF: TEST_LATCH", 0), 101, "Analog FPGA Comm"},
                     {stuck("RF: REF_TEST_LATCH", 0xAA), 101, "Reference FPGA Comm"},
                     {{"a missing device", [&](Rig& rig) { devices(rig).pop_back(); }}, 102, "JTAG Chain"},
                     {{"a foreign device", [&](Rig& rig) { devices(rig).push_back(0x01234567); }}, 102, "JTAG Chain"},
                     {jtagReply(""), 102, "JTAG Chain"},
                     {jtagReply("\"1100"), 102, "JTAG Chain"},
                     {jtagReply(std::string(100, '1')), 102, "JTAG Chain"},
                     {forced("RF: DIG_+5VDF", 4.1), 103, "+5VDF"},
                     {forced("RF: DIG_V_FAN", NAN), 103, "Fan Voltage"},
                     {stuck("RF: SWEEP_OUT_DAC_SEL", 1), 104, "Sweep Out Disabled"},
                     {stuck("RF: SWEEP_OUT_DAC", 0), 104, "Sweep Out Mid"},
                 });
}

TEST(Digital, WritesEveryPatternAlsoAfterAFailure)
{
    Rig rig;
    rig.backplane.stickLatch("RF: REF_TEST_LATCH", 0);
    const CallLog& calls = rig.trace();
    rig.selftest(101);

    std::vector<std::string> expected;
    // A latch stuck at 0 reads back 0x00 correctly and first fails at 0xFF, so the six patterns
    // after that show that the test goes on. The log holds decimal numbers: 0xFF appears as 255.
    for (const int pattern : {0x00, 0xFF, 0x0F, 0xF0, 0x33, 0xCC, 0x55, 0xAA, 0 /* put back */}) {
        expected.push_back("setLatch(\"RF: REF_TEST_LATCH\", " + std::to_string(pattern) + ")");
    }
    EXPECT_EQ(calls.only({"setLatch(\"RF: REF_TEST_LATCH\""}), expected);
    EXPECT_EQ(calls.count("setLatch(\"RF: TEST_LATCH\""), 12 + 1);
    EXPECT_THAT(rig.host.log, HasSubstr("Wrote 0X000000FF to RF: REF_TEST_LATCH --- Readback 0000000000   FAIL\n"));
}

TEST(Attenuator, PassesWithTheRecordsOfItsHardware)
{
    for (const char* name : kAllProfiles) {
        expectHealthy(profile(name), 600, 699);
    }
    EXPECT_THAT(indicesOf(Rig{"vector"}.selftest(601)), ElementsAre(0, 1, 2, 3, 4));
    EXPECT_THAT(indicesOf(Rig{"microwave"}.selftest(601)), ElementsAre(0, 1, 2));
    // Indices are not positions: 602 has no record 0 here, and its first one is numbered 1.
    EXPECT_THAT(indicesOf(Rig{"vector"}.selftest(602)), ElementsAre(1, 2));
    EXPECT_THAT(indicesOf(Rig{"analog"}.selftest(602)), ElementsAre(1));
}

TEST(Attenuator, WorksOutTheLedCurrentFromTheUncorrectedVoltage)
{
    Rig rig;
    rig.backplane.forcePoint("RF: ALC_TC", 0.936); // 55 degrees up: each term is its whole coefficient
    rig.backplane.forcePoint("RF: +5VF", 5.23);
    rig.backplane.forcePoint("RF: ABUS_LEDBUS", 4.9);
    const sim::RunResult result = rig.selftest(602);
    EXPECT_NEAR(valueOf(result, "Attenuator LED Voltage"), 4.94, 1e-9);
    // The drop of 5.23 - 4.9 = 0.33 V makes 100 mA, less the temperature term of 8.37. Taken from
    // the corrected 4.94 V, the drop would be 0.29 V and the current about 88 mA before that term.
    EXPECT_NEAR(valueOf(result, "Attenuator LED Current mA"), 100 - 8.37, 1e-9);
}

TEST(Attenuator, CatchesBrokenParts)
{
    expectCaught(profile("vector"), {{forced("RF: +5VF", 5.3), 602, "Attenuator LED Current mA"}});
    expectCaught(profile("vector-early"), {
                                              {forced("RF: -10VF", 0.0), 601, "-10VF"},
                                              {forced("RF: ABUS_LEDBUS", 5.19), 602, "Attenuator LED Voltage"},
                                              {stuck("RF: INT_CONDITION", 0xFE), 603, "RPP Trip Status"},
                                          });
}

TEST(PowerSupply, IsTheOnlyTestOfItsPretestAndCatchesALowRail)
{
    Rig rig;
    rig.setFlag("Pretest", "POWERSUPPLY");
    EXPECT_THAT(rig.selftests().numbers(), ElementsAre(1001));
    EXPECT_TRUE(passed(rig.selftest(1001)));

    // The same rig has just passed, so the failure below comes from this rail alone.
    rig.backplane.forcePoint("RF: +32VAF", 28.0);
    const sim::RunResult result = rig.selftest(1001);
    EXPECT_TRUE(failed(result));
    EXPECT_EQ(valueOf(result, "+32A"), 28.0);
}
