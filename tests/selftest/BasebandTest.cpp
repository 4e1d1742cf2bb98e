#include "selftest/baseband/TestOxbDataPath.h"
#include "selftest/baseband/TestOxbUserClk.h"
#include "simulator/circuits/BasebandDigital.h"
#include "tests/support/SelfTestChecks.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

using Names = std::vector<std::string>;

sim::Profile vectorWith(std::initializer_list<std::string> options)
{
    sim::Profile instrument = profile("vector");
    instrument.options = options;
    return instrument;
}

sim::BasebandDigital& digital(Rig& rig)
{
    return rig.instrument.circuit<sim::BasebandDigital>();
}

Fault badWord(uint32_t address, uint32_t bank = 0)
{
    return {"a bad word", [=](Rig& rig) { digital(rig).badWords.push_back({address, bank}); }};
}

Fault refused(const std::string& command)
{
    return {command + " refused", [=](Rig& rig) { rig.host.refuseCommand = containing(command); }};
}

Fault answered(const std::string& command, const std::string& reply)
{
    return {command + " answered '" + reply + "'", [=](Rig& rig) { rig.host.rewriteReply = replyTo(command, reply); }};
}

/// Runs a routine that is linked into the test program.
template <class Test>
sim::RunResult runUnlisted(Rig& rig)
{
    Test test{rig.fi()};
    return rig.firmware.run([&] { return test.run(); });
}

/// Every latch that a self-test writes.
Names latchesWrittenBy(int number)
{
    Rig rig;
    const CallLog& calls = rig.trace();
    rig.selftest(number);
    std::set<std::string> names;
    for (const std::string& call : calls.only({"setLatch"})) {
        const std::size_t start = call.find('"') + 1;
        names.insert(call.substr(start, call.rfind('"') - start));
    }
    return {names.begin(), names.end()};
}

/// The names, numbered from 0, with I in the place of '#' and then with Q.
RecordList forBothChannels(const Names& names)
{
    RecordList records;
    for (const char channel : {'I', 'Q'}) {
        for (std::string name : names) {
            std::ranges::replace(name, '#', channel);
            records.emplace_back(records.size(), name);
        }
    }
    return records;
}

std::vector<int> basebandTests(Rig&& rig)
{
    std::vector<int> numbers = rig.selftests().numbers();
    std::erase_if(numbers, [](int number) { return number < 700 || number > 999; });
    return numbers;
}

} // namespace

TEST(Baseband, PassesOnEveryHealthyInstrument)
{
    expectHealthy(profile("vector"), 700, 999);
    expectHealthy(profile("vector-early"), 700, 999);
    expectHealthy(vectorWith({}), 700, 999);
}

TEST(Baseband, TheArbTestsNeedAGeneratorOption)
{
    for (const char* option : {"K2A", "K2B", "K2C"}) {
        EXPECT_THAT(basebandTests(Rig{vectorWith({option})}),
                    ElementsAre(701, 702, 703, 704, 705, 706, 708, 801, 802, 803, 804, 901, 902, 903, 904, 905));
    }
    EXPECT_THAT(basebandTests(Rig{vectorWith({})}),
                ElementsAre(701, 702, 703, 704, 801, 802, 803, 804, 901, 902, 903, 904, 905));

    Rig rig{vectorWith({})};
    for (const sim::RunResult& result : {runUnlisted<TestOxbUserClk>(rig), runUnlisted<TestOxbDataPath>(rig)}) {
        EXPECT_EQ(result.returned, 0);
        EXPECT_THAT(result.verdicts, IsEmpty());
    }
}

TEST(Baseband, PutsBackEveryLatchThatItWrites)
{
    for (const int number : {702, 703, 705, 708, 801, 802, 803, 804, 901, 902, 903, 904, 905}) {
        expectLatchesRestored(profile("vector"), number, latchesWrittenBy(number));
    }
}

TEST(Baseband, NamesAndNumbersTheAnalogRecords)
{
    Rig rig;
    EXPECT_EQ(
        recordsOf(rig.selftest(801)),
        forBothChannels({"Int # Offset Min", "Int # Bar Offset Min", "Int # Offset Mid", "Int # Bar Offset Mid",
                         "Int # Offset Max", "Int # Bar Offset Max", "Int # Offset Delta", "Int # Bar Offset Delta"}));
    EXPECT_EQ(recordsOf(rig.selftest(802)),
              forBothChannels({"# Main DAC Mid", "# Main DAC Bar Mid", "# Main DAC +MAX", "# Main DAC Bar +MAX",
                               "# Main DAC -MAX", "# Main DAC Bar -MAX", "# DAC Gain Scaling Min (CM)",
                               "# DAC Gain Scaling Min", "# DAC Gain Scaling Max (CM)", "# DAC Gain Scaling Max",
                               "# Aux DAC +MIN", "# Aux DAC +MAX", "# Aux DAC -MIN", "# Aux DAC -MAX"}));
    EXPECT_EQ(recordsOf(rig.selftest(803)),
              forBothChannels({"Ext Out # Offset Min", "Ext Out # Bar Offset Min", "Ext Out # Offset Mid",
                               "Ext Out # Bar Offset Mid", "Ext Out # Offset Max", "Ext Out # Bar Offset Max",
                               "Ext Out # Offset Delta", "Ext Out # Bar Offset Delta", "Ext Out # Fine Offset Min",
                               "Ext Out # Fine Offset Max", "Ext Out # Fine Offset Delta", "# DAC -MAX To Ext Out",
                               "# DAC +MAX To Ext Out"}));
    EXPECT_EQ(recordsOf(rig.selftest(804)), forBothChannels({"Ext In # Cal Disabled", "Ext In # Bar Cal Disabled",
                                                             "Ext In # Cal Enabled", "Ext In # Bar Cal Enabled"}));
    EXPECT_THAT(indicesOf(rig.selftest(901)), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 10, 11, 12));
}

TEST(Baseband, TheRfRecordsAndProgressFollowOptionAndRevision)
{
    const struct {
        const char* option;
        int revision;
        std::vector<int> modulationIndices;
        std::vector<int> bandProgress;
    } cases[] = {
        {"none", 1, {0, 1, 2, 3, 4, 10}, {33, 66, 100}},
        {"K1A", 0, {0, 1, 2, 3, 4}, {16, 33, 50, 66, 83, 100}},
        {"K1B", 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {12, 25, 37, 50, 62, 75, 87, 100}},
        {"K1B", 1, {0, 1, 2, 3, 4, 10, 5, 6, 7, 8, 9, 11}, {12, 25, 37, 50, 62, 75, 87, 100}},
        {"K1C", 1, {0, 1, 2, 3, 4, 10}, {12, 25, 37, 50, 62, 75}},
    };
    const RecordList allBands{{0, "250 to 396 MHz"},   {1, "396 to 628 MHz"},   {2, "628 to 1000 MHz"},
                              {3, "1000 to 1550 MHz"}, {4, "1550 to 2500 MHz"}, {5, "2500 to 3000 MHz"},
                              {6, "3000 to 4500 MHz"}, {7, "4500 to 6000 MHz"}};
    for (const auto& [option, revision, modulationIndices, bandProgress] : cases) {
        SCOPED_TRACE(option);
        sim::Profile instrument = vectorWith({option});
        instrument.boards["BB"].revision = revision;
        Rig rig{instrument};
        EXPECT_EQ(indicesOf(rig.selftest(903)), modulationIndices);
        EXPECT_EQ(rig.panel.progress.back(), 100);

        rig.panel.progress.clear();
        EXPECT_EQ(recordsOf(rig.selftest(904)),
                  RecordList(allBands.begin(), allBands.begin() + std::ssize(bandProgress)));
        std::erase(rig.panel.progress, 0);
        EXPECT_EQ(rig.panel.progress, bandProgress);
    }
}

TEST(Baseband, AppliesTheTemperatureTerms)
{
    const struct {
        int number;
        const char* point;
        const char* record;
        double expected;
    } cases[] = {
        {802, "BB: ADC_INT_Q", "Q DAC Gain Scaling Max", 1.029},
        {803, "BB: ADC_EXT_I_BAR", "Ext Out I Bar Offset Max", 1.08},
        {803, "BB: ADC_EXT_Q", "Ext Out Q Offset Delta", 0.085}, // without the term of the maximum
        {803, "BB: ADC_EXT_Q", "Ext Out Q Fine Offset Delta", 0.0},
        {901, "BB: ABUS_PRE_LEVEL_DET", "Prelevel Detector Min", 0.93},
        {901, "BB: ABUS_PRE_LEVEL_DET", "Prelevel Detector Max", 1.09},
        {902, "BB: ABUS_QUAD_LOOP", "Quad DAC Delta", 0.075},
        {904, "BB: ABUS_VECTOR_BRD_OUT", "4500 to 6000 MHz", 1.068},
    };
    for (const auto& [number, point, record, expected] : cases) {
        Rig rig;
        rig.backplane.forcePoint("RF: ALC_TC", 0.936); // 55 degrees up: each term is its whole coefficient
        rig.backplane.forcePoint(point, 1.0);
        EXPECT_NEAR(valueOf(rig.selftest(number), record), expected, 1e-9) << record;
    }
}

TEST(Baseband, CatchesBrokenParts)
{
    expectCaught(
        profile("vector"),
        {
            {forced("BB: -6VA_I", -5.2), 701, "-6VA_I"},
            {stuck("BB: SCRATCHPAD", 0xFFFF0000), 702, "IF FPGA communication"},
            {stuck("BB: ABUS_ADC_CONVT_CH", 0), 703, "SPI Bus Test"},
            {stuck("BB: IQ_DAC_REG_0F", 0xAA), 703, "SPI Bus Test"},
            {{"a slow clock", [](Rig& rig) { digital(rig).sampleClockHz = 498e6; }}, 704, "500 MHZ Clk Connected"},
            {answered("CLOC:RATE?", ""), 704, "500 MHZ Clk Connected"},
            {stuck("BB: ARB_LEDS", 0), 705, "ARB FPGA communication"},
            {{"a page line", [](Rig& rig) { digital(rig).badPageLines = 1; }}, 706, "Page Addressing"},
            {badWord(0x01010000 + 8191), 706, "Sequencer RAM"},
            {badWord(0x01005000 + 255), 706, "Dyn Seq RAM"},
            {badWord(0x011FFFFF, 255), 706, "I&Q data RAM"},
            {badWord(0x01200000), 706, "Marker data RAM"},
            {{"an FPGA bit", [](Rig& rig) { digital(rig).badFpgaBits = 1; }}, 708, "Data Path Without Brimwood"},
            {stuck("BB: KEST_Q_OFFSET_DAC", 32768), 801, "Int Q Offset Delta"},
            {forced("BB: ADC_INT_I_BAR", 0.0), 801, "Int I Bar Offset Min"},
            {stuck("BB: ARB_I_DATA", 0x7FFF), 802, "I Main DAC -MAX"},
            {stuck("BB: IQ_Q_GAIN_DAC", 512), 802, "Q DAC Gain Scaling Max (CM)"},
            {stuck("BB: IQ_I_OFFSET_DAC", 0), 802, "I Aux DAC +MAX"},
            {stuck("BB: IQ_Q_OFFSET_POLARITY", 0), 802, "Q Aux DAC -MAX"},
            {stuck("BB: IQ_EXT_I_CM_DAC", 32768), 803, "Ext Out I Bar Offset Delta"},
            {stuck("BB: IQ_CM_DAC_FINE_ENABLE", 0), 803, "Ext Out Q Fine Offset Delta"},
            {stuck("BB: ARB_MULT_COEFF_D", 0), 803, "Q DAC +MAX To Ext Out"},
            {stuck("BB: IQ_EXT_IN_CAL_ENABLE", 1), 804, "Ext In I Cal Disabled"},
            {stuck("BB: IQ_EXT_IN_MOD_DISABLE", 1), 804, "Ext In Q Bar Cal Enabled"},
            {stuck("BB: PRE_LEVEL_REF_DAC", 32768), 901, "Prelevel Ref Max"},
            {stuck("RF: RF_BAND_SEL", 1), 901, "Prelevel Modulators Mid"},
            {stuck("BB: QUAD_DAC", 32768), 902, "Quad DAC Delta"},
            {stuck("BB: KEST_I_OFFSET_DAC", 32768), 903, "1 GHz min"},
            {stuck("BB: IQ_Q_GAIN_DAC", 64), 903, "5.1 GHz - IQ Gain Ratio"},
            {stuck("BB: VBLO_DAC", 0), 903, "1 GHz - Q Negative"},
            {forced("BB: ABUS_VECTOR_BRD_OUT", 0.0), 903, "1 GHz - IQ Gain Ratio"},
            {stuck("BB: FILTER_SELECT", 243), 904, "3000 to 4500 MHz"},
            {stuck("BB: IQ_ARB_MOD_DISABLE", 1), 905, "RF To Main Board"},
        });
}

TEST(Baseband, ADiagnosticThatDidNotRunFails)
{
    expectCaught(profile("vector"), {
                                        {refused("SDR:PAGE 256"), 706, "Page Addressing"},
                                        {refused("SDR:PAGE?"), 706, "Page Addressing"},
                                        {answered("SDR:PAGE?", ""), 706, "Page Addressing"},
                                        {answered("SDR:PAGE?", "busy\n"), 706, "Page Addressing"},
                                        {refused("SCL:RATE"), 708, "Data Path With Brimwood"},
                                        {refused("DPATH?"), 708, "Data Path With Brimwood"},
                                        {answered("DPATH?", ""), 708, "Data Path With Brimwood"},
                                        {answered("DPATH?", "busy,0\n"), 708, "Data Path With Brimwood"},
                                        {answered("DPATH?", "0\n"), 708, "Data Path With Brimwood"},
                                    });
}

TEST(BasebandMemory, ABadBankStopsOnlyItsOwnLoop)
{
    Rig rig;
    rig.setFlag("LogfileEnable", "MEDIUM");
    digital(rig).badWords = {{0x0110A010, 10}, {0x0110A011, 10}};
    const CallLog& calls = rig.trace();
    EXPECT_EQ(valueOf(rig.selftest(706), "Marker data RAM"), 1.0);

    EXPECT_THAT(rig.host.log, HasSubstr("I&Q data RAM, bank 10, start 0X110A000 --- 2 failures\n"
                                        "I&Q data RAM test is stopping because of a failure.\n"));
    EXPECT_EQ(calls.count("setLatch(\"BB: ARB_SDRAM_BANK\""), 11 + 256);
    EXPECT_THAT(rig.panel.progress, Not(Contains(3)));
    EXPECT_EQ(rig.panel.progress.back(), 100);
}

TEST(BasebandMemory, AnAbortLeavesTheUnfinishedRecordOut)
{
    Rig rig;
    rig.panel.abortAtPoll = 100;
    const CallLog& calls = rig.trace();
    const sim::RunResult result = rig.selftest(706);

    EXPECT_EQ(result.outcome(), OPERATION_ABORTED);
    EXPECT_THAT(indicesOf(result), ElementsAre(0, 1, 2));
    EXPECT_LT(calls.count("setLatch(\"BB: ARB_SDRAM_BANK\""), 100);
    EXPECT_THAT(calls.only({"sendScpi(\"DIAG:BBG:TEST:SDR:PRINT"}), ElementsAre(HasSubstr("OFF"), HasSubstr("OFF")));
}

TEST(BasebandDataPath, NamesTheBadBitsAndCleansUp)
{
    Rig rig{vectorWith({"K2B"})};
    rig.setFlag("LogfileEnable", "MEDIUM");
    digital(rig).badDeviceBits = 0x8001'0004;
    const sim::RunResult result = rig.selftest(708);

    EXPECT_EQ(valueOf(result, "Data Path Without Brimwood"), 1.0);
    EXPECT_EQ(valueOf(result, "Data Path With Brimwood"), 0.0);
    EXPECT_THAT(rig.host.log, HasSubstr("Executed data path test with Brimwood:  1000 failures / 1000 runs\n"
                                        "Bad bit(s):\nI data bit 0\nI data bit 15\nQ data bit 2\n"));
    EXPECT_EQ(std::stod(rig.scpi("RAD:ARB:SCL:RATE?")), 60e6);
    EXPECT_EQ(rig.scpi("MEM:SIZE? 'WFM1:AUTOGEN_TEST_WFM'"), "-1\n");
}

TEST(BasebandUserClock, CountsEachRateAndPutsTheArbBack)
{
    Rig rig;
    const auto waveformExists = [&] { return rig.scpi("MEM:SIZE? 'WFM1:SINE_TEST_WFM'") != "-1\n"; };
    rig.scpi("RAD:ARB:RSC 42.5;RAD:ARB:SCL:RATE 2.5e6");

    const sim::RunResult result = runUnlisted<TestOxbUserClk>(rig);
    EXPECT_TRUE(passed(result));
    EXPECT_DOUBLE_EQ(valueOf(result, "User Clock at 3.78 MHz"), 3.78);
    EXPECT_EQ(std::stod(rig.scpi("RAD:ARB:RSC?")), 42.5);
    EXPECT_EQ(std::stod(rig.scpi("RAD:ARB:SCL:RATE?")), 2.5e6);
    EXPECT_EQ(rig.scpi("RAD:ARB:STAT?"), "0\n");
    EXPECT_FALSE(waveformExists());

    rig.scpi("RAD:ARB:GEN:TEST:WAV");
    digital(rig).sampleClockHz = 498e6;
    rig.host.rewriteReply = replyTo("RATE?", "");
    EXPECT_TRUE(failed(runUnlisted<TestOxbUserClk>(rig)));
    EXPECT_TRUE(waveformExists());
    EXPECT_EQ(std::stod(rig.scpi("RAD:ARB:SCL:RATE?")), 10e6) << "a rate that was not told is not made 0";
}

TEST(BasebandModulation, NullsTheHiddenCarrierLeak)
{
    // A floor under the detector hides the null from the minimum search, which then ends on either side of it.
    for (const double floorVolts : {0.0, 0.01}) {
        for (const double leakMv : {-12.0, 3.0, 40.0}) {
            sim::Profile instrument = vectorWith({"K1A"});
            instrument.errors = {{"i_offset_mv", {leakMv, ""}}, {"q_offset_mv", {-leakMv / 2, ""}}};
            Rig rig{instrument};
            double iCode = NAN;
            double qCode = NAN;
            rig.host.rewriteReading = [&](const std::string&, double volts) {
                iCode = rig.backplane.readLatch("BB: KEST_I_OFFSET_DAC");
                qCode = rig.backplane.readLatch("BB: KEST_Q_OFFSET_DAC");
                return std::max(volts, floorVolts);
            };
            rig.selftest(903);

            // 62.1 codes a millivolt; the edges are found to about 7 codes.
            EXPECT_NEAR(iCode, 32768 - 62.1 * leakMv, 10) << "floor " << floorVolts;
            EXPECT_NEAR(qCode, 32768 + 62.1 * leakMv / 2, 10) << "floor " << floorVolts;
        }
    }
}

TEST(BasebandModulation, AnAbortDuringTheSearchesEndsTheTestAfterTheirRecord)
{
    Rig rig;
    rig.panel.abortAtPoll = 4;
    const sim::RunResult result = rig.selftest(903);
    EXPECT_EQ(result.outcome(), OPERATION_ABORTED);
    EXPECT_THAT(indicesOf(result), ElementsAre(0));
}

TEST(BasebandRfPath, ZeroesAnOffsetThatWouldCancelItsSignal)
{
    sim::Profile instrument = profile("vector");
    instrument.errors["i_dac_offset_mv"].value = -55.0;
    EXPECT_TRUE(passed(Rig{instrument}.selftest(905)));
    expectCaught(instrument, {{stuck("BB: KEST_I_OFFSET_DAC", 32768), 905, "RF To Main Board"}});
}
