/*
 * Runs the self-tests numbered 700 to 999 on a simulated instrument and checks their records,
 * progress, log text and what they leave behind. A profile describes the instrument, a Rig is
 * built from it, and a run on the rig returns a RunResult with the records and the verdict. Faults
 * go either into the simulated digital circuit or into hooks of the host that refuse commands or
 * change replies and readings. Flags, faults and tracing have to be set up before the run that
 * they are meant to affect. A rig keeps its state between runs, which some tests use and others
 * avoid by building a new one.
 */
#include "selftest/baseband/TestOxbDataPath.h"
#include "selftest/baseband/TestOxbUserClk.h"
#include "simulator/circuits/baseband/BasebandDigital.h"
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

// Replaces the whole option list of the profile, so an empty list gives an instrument without
// options.
sim::Profile vectorWith(std::initializer_list<std::string> options)
{
    sim::Profile instrument = profile("vector");
    instrument.options = options;
    return instrument;
}

// The reference points into the rig's own instrument and must not outlive the rig.
sim::BasebandDigital& digital(Rig& rig)
{
    return rig.instrument.circuit<sim::BasebandDigital>();
}

// Address and bank are captured by value, because the lambda is applied to a rig after this
// function has returned.
Fault badWord(uint32_t address, uint32_t bank = 0)
{
    return {"a bad word", [=](Rig& rig) { digital(rig).badWords.push_back({address, bank}); }};
}

Fault refused(const std::string& command)
{
    return {command + " refused", [=](Rig& rig) { rig.host.refuseCommand = containing(command); }};
}

// The hook is assigned and not added to, so a second fault of this kind on the same rig would
// replace the first.
Fault answered(const std::string& command, const std::string& reply)
{
    return {command + " answered '" + reply + "'", [=](Rig& rig) { rig.host.rewriteReply = replyTo(command, reply); }};
}

/// Runs a routine that is linked into the test program.
template <class Test>
sim::RunResult runUnlisted(Rig& rig)
{
    // The value that run() gives comes back as the result's returned member, which shows whether a
    // routine declined to run.
    Test test{rig.fi()};
    return rig.firmware.run([&] { return test.run(); });
}

/// Every latch that a self-test writes.
Names latchesWrittenBy(int number)
{
    Rig rig;
    // Tracing has to begin before the self-test; the reference then shows the calls that follow.
    const CallLog& calls = rig.trace();
    rig.selftest(number);
    std::set<std::string> names;
    for (const std::string& call : calls.only({"setLatch"})) {
        // In a call such as setLatch("BB: QUAD_DAC", 5) the name lies between the first and the
        // last quotation mark. Collecting the names in a set keeps one entry for a latch that is
        // written many times.
        const std::size_t start = call.find('"') + 1;
        names.insert(call.substr(start, call.rfind('"') - start));
    }
    return {names.begin(), names.end()};
}

/// I's records, with I in the place of '#', and after them the same for Q.
std::vector<ExpectedRecord> forBothChannels(const std::vector<ExpectedRecord>& oneChannel)
{
    std::vector<ExpectedRecord> records;
    for (const char channel : {'I', 'Q'}) {
        for (ExpectedRecord record : oneChannel) {
            std::ranges::replace(record.name, '#', channel);
            record.index += channel == 'Q' ? static_cast<int>(oneChannel.size()) : 0;
            records.push_back(record);
        }
    }
    return records;
}

/// Without the zeros of a run's start.
std::vector<int> progressShown(const Rig& rig)
{
    std::vector<int> progress = rig.panel.progress;
    // This drops a zero wherever it stands, so a fall back to 0 in the middle of a run would not
    // show in the result.
    std::erase(progress, 0);
    return progress;
}

std::vector<int> basebandTests(Rig&& rig)
{
    std::vector<int> numbers = rig.selftests().numbers();
    // Keeps 700 to 999, both ends included, and the order in which the firmware lists the tests.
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
    // Each of the three options adds 705, 706 and 708 to the list that an instrument without
    // options has.
    for (const char* option : {"K2A", "K2B", "K2C"}) {
        EXPECT_THAT(basebandTests(Rig{vectorWith({option})}),
                    ElementsAre(701, 702, 703, 704, 705, 706, 708, 801, 802, 803, 804, 901, 902, 903, 904, 905));
    }
    EXPECT_THAT(basebandTests(Rig{vectorWith({})}),
                ElementsAre(701, 702, 703, 704, 801, 802, 803, 804, 901, 902, 903, 904, 905));

    // The two routines are called directly here, past the list that would leave them out. Without
    // a generator they have to give up before they change anything: over both runs together one
    // latch is read, none is set and no command is sent.
    Rig rig{vectorWith({})};
    const CallLog& calls = rig.trace();
    for (const sim::RunResult& result : {runUnlisted<TestOxbUserClk>(rig), runUnlisted<TestOxbDataPath>(rig)}) {
        EXPECT_EQ(result.returned, 0);
        EXPECT_THAT(result.verdicts, IsEmpty());
    }
    EXPECT_THAT(calls.only({"readLatch", "setLatch", "sendScpi"}),
                ElementsAre("readLatch(\"BB: ARB_INTERRUPT_MASK\")"));
}

TEST(Baseband, PutsBackEveryLatchThatItWrites)
{
    for (const int number : {702, 703, 705, 708, 801, 802, 803, 804, 901, 902, 903, 904, 905}) {
        // The names come from a first run on a rig of its own, so a latch that one of these
        // self-tests starts to write later is checked without a change here.
        expectLatchesRestored(profile("vector"), number, latchesWrittenBy(number));
    }
}

TEST(Baseband, NamesTheAnalogRecordsAndAppliesTheirTemperatureTerms)
{
    // An entry may end with the record's temperature term; most have none. forBothChannels turns
    // the 8 entries into 16 records, so "Int Q Offset Min" is expected at index 8.
    expectRecords(profile("vector"), 801,
                  forBothChannels({{0, "Int # Offset Min"},
                                   {1, "Int # Bar Offset Min"},
                                   {2, "Int # Offset Mid"},
                                   {3, "Int # Bar Offset Mid"},
                                   {4, "Int # Offset Max"},
                                   {5, "Int # Bar Offset Max"},
                                   {6, "Int # Offset Delta"},
                                   {7, "Int # Bar Offset Delta"}}));
    // Fourteen entries for each channel put "Q Main DAC Mid" at index 14 and "Q DAC Gain Scaling
    // Max", with its term of 0.029, at 23.
    expectRecords(profile("vector"), 802,
                  forBothChannels({{0, "# Main DAC Mid"},
                                   {1, "# Main DAC Bar Mid"},
                                   {2, "# Main DAC +MAX"},
                                   {3, "# Main DAC Bar +MAX"},
                                   {4, "# Main DAC -MAX"},
                                   {5, "# Main DAC Bar -MAX"},
                                   {6, "# DAC Gain Scaling Min (CM)"},
                                   {7, "# DAC Gain Scaling Min"},
                                   {8, "# DAC Gain Scaling Max (CM)"},
                                   {9, "# DAC Gain Scaling Max", 0.029},
                                   {10, "# Aux DAC +MIN"},
                                   {11, "# Aux DAC +MAX"},
                                   {12, "# Aux DAC -MIN"},
                                   {13, "# Aux DAC -MAX"}}));
    // A span has its own term, and not that of the maximum on top.
    expectRecords(profile("vector"), 803,
                  forBothChannels({{0, "Ext Out # Offset Min"},
                                   {1, "Ext Out # Bar Offset Min"},
                                   {2, "Ext Out # Offset Mid"},
                                   {3, "Ext Out # Bar Offset Mid"},
                                   {4, "Ext Out # Offset Max", 0.08},
                                   {5, "Ext Out # Bar Offset Max", 0.08},
                                   {6, "Ext Out # Offset Delta", 0.085},
                                   {7, "Ext Out # Bar Offset Delta", 0.085},
                                   {8, "Ext Out # Fine Offset Min"},
                                   {9, "Ext Out # Fine Offset Max"},
                                   {10, "Ext Out # Fine Offset Delta"},
                                   {11, "# DAC -MAX To Ext Out"},
                                   {12, "# DAC +MAX To Ext Out"}}));
    // No entry has a temperature term here, and Q's four records take the indices 4 to 7.
    expectRecords(profile("vector"), 804,
                  forBothChannels({{0, "Ext In # Cal Disabled"},
                                   {1, "Ext In # Bar Cal Disabled"},
                                   {2, "Ext In # Cal Enabled"},
                                   {3, "Ext In # Bar Cal Enabled"}}));
}

TEST(Baseband, NamesTheRfRecordsAndAppliesTheirTemperatureTerms)
{
    // The entries stand in the order of measurement, which is not that of the indices: "Prelevel
    // Ref Max" comes between 8 and 10 but has index 13, and 9 is not used.
    expectRecords(profile("vector"), 901,
                  {{0, "Prelevel Amp Bias", 0.16},
                   {1, "Prelevel Ref Min"},
                   {2, "LO Mod Drive Min", 0.2},
                   {3, "Prelevel Modulators Min"},
                   {4, "Prelevel Detector Min", -0.07},
                   {5, "Prelevel Ref Mid"},
                   {6, "LO Mod Drive Mid", 0.2},
                   {7, "Prelevel Modulators Mid", -0.06},
                   {8, "Prelevel Detector Mid"},
                   {13, "Prelevel Ref Max", 0.014},
                   {10, "LO Mod Drive Max"},
                   {11, "Prelevel Modulators Max"},
                   {12, "Prelevel Detector Max", 0.09}});
    expectRecords(profile("vector"), 902, {{0, "Quad DAC Low"}, {1, "Quad DAC High"}, {2, "Quad DAC Delta", 0.075}});
    expectRecords(profile("vector"), 904,
                  {{0, "250 to 396 MHz"},
                   {1, "396 to 628 MHz", 0.015},
                   {2, "628 to 1000 MHz", 0.02},
                   {3, "1000 to 1550 MHz", 0.023},
                   {4, "1550 to 2500 MHz", 0.033},
                   {5, "2500 to 3000 MHz", 0.025},
                   {6, "3000 to 4500 MHz", 0.053},
                   {7, "4500 to 6000 MHz", 0.068}});
    // This comparison covers index and name alone. The gain ratios have the indices 10 and 11 but
    // come directly after the records of their own frequency.
    EXPECT_EQ(recordsOf(Rig{}.selftest(903)), (RecordList{{0, "1 GHz min"},
                                                          {1, "1 GHz - I Positive"},
                                                          {2, "1 GHz - I Negative"},
                                                          {3, "1 GHz - Q Positive"},
                                                          {4, "1 GHz - Q Negative"},
                                                          {10, "1 GHz - IQ Gain Ratio"},
                                                          {5, "5.1 GHz min"},
                                                          {6, "5.1 GHz - I Positive"},
                                                          {7, "5.1 GHz - I Negative"},
                                                          {8, "5.1 GHz - Q Positive"},
                                                          {9, "5.1 GHz - Q Negative"},
                                                          {11, "5.1 GHz - IQ Gain Ratio"}}));
}

TEST(BasebandModulation, RecordsAndProgressFollowOptionAndRevision)
{
    // K1B adds the second frequency, with the indices 5 to 9, and board revision 1 adds a gain
    // ratio for each frequency. One frequency takes four steps of 20 and five of 4, which already
    // makes 100, so the ratio's step is held at 100. With two frequencies the steps are halved:
    // the first ratio moves 50 to 52, the second half then runs 2 ahead, and its last two steps
    // are held at 100.
    const struct {
        const char* option;
        int revision;
        std::vector<int> indices;
        std::vector<int> progress;
    } cases[] = {
        {"none", 1, {0, 1, 2, 3, 4, 10}, {20, 40, 60, 80, 84, 88, 92, 96, 100, 100}},
        {"K1A", 0, {0, 1, 2, 3, 4}, {20, 40, 60, 80, 84, 88, 92, 96, 100}},
        {"K1B",
         0,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {10, 20, 30, 40, 42, 44, 46, 48, 50, 60, 70, 80, 90, 92, 94, 96, 98, 100}},
        {"K1B", 1, {0, 1, 2, 3, 4, 10, 5, 6, 7, 8, 9, 11}, {10, 20, 30, 40, 42, 44, 46, 48,  50,  52,
                                                            62, 72, 82, 92, 94, 96, 98, 100, 100, 100}},
        {"K1C", 1, {0, 1, 2, 3, 4, 10}, {20, 40, 60, 80, 84, 88, 92, 96, 100, 100}},
    };
    for (const auto& [option, revision, indices, progress] : cases) {
        SCOPED_TRACE(option);
        sim::Profile instrument = vectorWith({option});
        // The revision goes into the profile before the rig is built from it.
        instrument.boards["BB"].revision = revision;
        Rig rig{instrument};
        EXPECT_EQ(indicesOf(rig.selftest(903)), indices);
        EXPECT_EQ(progressShown(rig), progress);
    }
}

TEST(BasebandBands, MeasuresTheBandsOfTheFrequencyOption)
{
    // Progress is the rounded-down share of bands done: 16, 33, 50 for six bands, 12, 25, 37 for
    // eight. K1C measures six bands but counts in eighths, so it ends at 75. The last frequency is
    // a hundredth of a hertz below 1 or 3 GHz where the bands stop there, and exactly 6 GHz at the
    // top of the last band.
    const struct {
        const char* option;
        std::vector<int> indices;
        std::vector<int> progress;
        double lastHz;
    } cases[] = {
        {"none", {0, 1, 2}, {33, 66, 100}, 999'999'999.99},
        {"K1A", {0, 1, 2, 3, 4, 5}, {16, 33, 50, 66, 83, 100}, 2'999'999'999.99},
        {"K1B", {0, 1, 2, 3, 4, 5, 6, 7}, {12, 25, 37, 50, 62, 75, 87, 100}, 6e9},
        {"K1C", {0, 1, 2, 3, 4, 5}, {12, 25, 37, 50, 62, 75}, 2'999'999'999.99},
    };
    for (const auto& [option, indices, progress, lastHz] : cases) {
        SCOPED_TRACE(option);
        Rig rig{vectorWith({option})};
        EXPECT_EQ(indicesOf(rig.selftest(904)), indices);
        EXPECT_EQ(progressShown(rig), progress);
        // The comparison is exact, since a tolerance of even one hertz would hide whether the
        // frequency lies below the band edge or on it.
        EXPECT_EQ(rig.backplane.frequencyHz(), lastHz);
    }
}

TEST(Baseband, CatchesBrokenParts)
{
    // An entry holds a fault, the self-test to run and the record that has to catch it. The bad
    // words lie at the edges of the memory ranges, so that a loop ending one word early would miss
    // them: 0x011FFFFF in bank 255 belongs to the I&Q data, and the next address, 0x01200000, in
    // bank 0 to the marker data.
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
    // A missing or unreadable reply must not be read as zero failures. DPATH? has to answer with
    // two numbers, so "0" alone, "0," with nothing after the comma and "busy,0" all have to fail,
    // although each contains a zero.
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
                                        {answered("DPATH?", "0,\n"), 708, "Data Path With Brimwood"},
                                    });
}

TEST(BasebandMemory, ABadBankStopsOnlyItsOwnLoop)
{
    Rig rig;
    rig.setFlag("LogfileEnable", "MEDIUM");
    // Both words lie in the same bank and the same block from 0x110A000, so they are reported
    // together as 2 failures.
    digital(rig).badWords = {{0x0110A010, 10}, {0x0110A011, 10}};
    const CallLog& calls = rig.trace();
    EXPECT_EQ(valueOf(rig.selftest(706), "Marker data RAM"), 1.0);

    EXPECT_THAT(rig.host.log, HasSubstr("I&Q data RAM, bank 10, start 0X110A000 --- 2 failures\n"
                                        "I&Q data RAM test is stopping because of a failure.\n"));
    // The I&Q loop selects banks 0 to 10 and stops, which makes 11 writes; the marker loop then
    // still goes through all 256.
    EXPECT_EQ(calls.count("setLatch(\"BB: ARB_SDRAM_BANK\""), 11 + 256);
    EXPECT_THAT(rig.panel.progress, Not(Contains(3))) << "from bank 10 it jumps to 50";
    EXPECT_EQ(rig.panel.progress.back(), 100);
}

TEST(BasebandMemory, ABadMarkerBankEndsTheProgressAndThePrinting)
{
    Rig rig;
    rig.setFlag("LogfileEnable", "MEDIUM");
    rig.setFlag("InteractiveDebug", "LOW");
    // Bank 3 of the marker data fails early in the second half of the progress, so the display has
    // to go to 100 without passing 52.
    digital(rig).badWords = {{0x01203000, 3}};
    const CallLog& calls = rig.trace();
    EXPECT_TRUE(failed(rig.selftest(706)));

    EXPECT_THAT(rig.host.log, HasSubstr("Marker data RAM, bank 3, start 0X1203000 --- 1 failures\n"
                                        "Marker data RAM test is stopping because of a failure.\n"));
    EXPECT_THAT(rig.panel.progress, Not(Contains(52)));
    EXPECT_EQ(rig.panel.progress.back(), 100);
    // Printing is switched on for this run by its flags, and it has to be switched off again
    // although the loop ended early.
    EXPECT_THAT(calls.only({"sendScpi(\"DIAG:BBG:TEST:SDR:PRINT"}),
                ElementsAre(HasSubstr("PRINT ON"), HasSubstr("PRINT OFF")));
}

TEST(BasebandMemory, AnAbortLeavesTheUnfinishedRecordOut)
{
    Rig rig;
    // The abort arrives at the hundredth poll, while the banks of the I&Q data are being tested.
    rig.panel.abortAtPoll = 100;
    const CallLog& calls = rig.trace();
    const sim::RunResult result = rig.selftest(706);

    EXPECT_EQ(result.outcome(), OPERATION_ABORTED);
    // The three records finished before the abort stay. The I&Q record is left out, because a
    // result from part of the banks would say nothing about the rest.
    EXPECT_THAT(indicesOf(result), ElementsAre(0, 1, 2));
    // A full pass would select 256 banks, so a count below 100 shows that the loop itself stopped.
    EXPECT_LT(calls.count("setLatch(\"BB: ARB_SDRAM_BANK\""), 100);
    // Without the flags printing is set to off at the start, and the closing command is sent after
    // an abort as well.
    EXPECT_THAT(calls.only({"sendScpi(\"DIAG:BBG:TEST:SDR:PRINT"}), ElementsAre(HasSubstr("OFF"), HasSubstr("OFF")));
}

TEST(BasebandDataPath, NamesTheBadBitsAndCleansUp)
{
    Rig rig;
    rig.setFlag("LogfileEnable", "MEDIUM");
    digital(rig).badDeviceBits = 0x8001'0004;
    const sim::RunResult result = rig.selftest(708);

    EXPECT_EQ(valueOf(result, "Data Path Without Brimwood"), 1.0);
    EXPECT_EQ(valueOf(result, "Data Path With Brimwood"), 0.0);
    EXPECT_THAT(rig.host.log, HasSubstr("Executed data path test with Brimwood:  1000 failures / 1000 runs\n"
                                        "Bad bit(s):\nI data bit 0\nI data bit 15\nQ data bit 2\n"));
    // A size of -1 means that the waveform does not exist, so the one made for the test has been
    // deleted.
    EXPECT_EQ(rig.scpi("MEM:SIZE? 'WFM1:AUTOGEN_TEST_WFM'"), "-1\n");
}

TEST(BasebandDataPath, RunsAtTheHighestRateOfTheGeneratorOption)
{
    for (const auto& [option, hz] : {std::pair{"K2A", 30e6}, {"K2B", 60e6}, {"K2C", 125e6}}) {
        Rig rig{vectorWith({option})};
        // Starts from a rate that none of the options leads to, so the value read afterwards must
        // have been set by the self-test.
        rig.scpi("RAD:ARB:SCL:RATE 1e6");
        rig.selftest(708);
        EXPECT_EQ(std::stod(rig.scpi("RAD:ARB:SCL:RATE?")), hz) << option;
    }
}

TEST(BasebandUserClock, CountsEachRateAndPutsTheArbBack)
{
    Rig rig;
    const auto waveformExists = [&] { return rig.scpi("MEM:SIZE? 'WFM1:SINE_TEST_WFM'") != "-1\n"; };
    // These settings differ from what the routine needs, so that finding them again afterwards
    // proves that it put them back.
    rig.scpi("RAD:ARB:RSC 42.5;RAD:ARB:SCL:RATE 2.5e6");

    const sim::RunResult result = runUnlisted<TestOxbUserClk>(rig);
    EXPECT_TRUE(passed(result));
    EXPECT_DOUBLE_EQ(valueOf(result, "User Clock at 3.78 MHz"), 3.78);
    EXPECT_EQ(std::stod(rig.scpi("RAD:ARB:RSC?")), 42.5);
    EXPECT_EQ(std::stod(rig.scpi("RAD:ARB:SCL:RATE?")), 2.5e6);
    EXPECT_EQ(rig.scpi("RAD:ARB:STAT?"), "0\n");
    EXPECT_FALSE(waveformExists());

    // This time the waveform exists before the run, and the routine must leave it in place even
    // though it fails.
    rig.scpi("RAD:ARB:GEN:TEST:WAV");
    digital(rig).sampleClockHz = 498e6;
    // The empty reply reaches the routine through the host. The rig's own query below is not
    // changed by it; otherwise std::stod would throw on the empty text.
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
            // K1A measures at 1 GHz alone, so no search at a second frequency moves the offsets
            // afterwards.
            sim::Profile instrument = vectorWith({"K1A"});
            instrument.errors = {{"i_offset_mv", {leakMv, ""}}, {"q_offset_mv", {-leakMv / 2, ""}}};
            Rig rig{instrument};
            // Starting from NaN makes the comparisons below fail if no reading is ever taken.
            double iCode = NAN;
            double qCode = NAN;
            // The latches are noted at each reading, because the self-test puts them back before
            // it ends. After the run the two variables hold the codes of the last reading, which
            // was taken with the null that the search had found.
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
    // The fourth poll falls within the searches for the carrier null. Unlike the memory test, this
    // one still stores the record it is working on, index 0, and then stops.
    rig.panel.abortAtPoll = 4;
    const sim::RunResult result = rig.selftest(903);
    EXPECT_EQ(result.outcome(), OPERATION_ABORTED);
    EXPECT_THAT(indicesOf(result), ElementsAre(0));
}

TEST(BasebandRfPath, CatchesAWeakSignalAsWellAsNone)
{
    // A quarter of the drive. Half of it would still lie within the spread that the carrier leak gives healthy boards.
    for (const char* name : {"vector", "vector-early"}) {
        // Both board variants have to catch it, because the limit must leave room for the spread
        // of healthy boards and still reject this drive.
        expectCaught(profile(name), {{stuck("BB: ARB_MULT_COEFF_A", 4096), 905, "RF To Main Board"}});
    }
}

TEST(BasebandRfPath, ZeroesAnOffsetThatWouldCancelItsSignal)
{
    sim::Profile instrument = profile("vector");
    instrument.errors["i_dac_offset_mv"].value = -55.0;
    EXPECT_TRUE(passed(Rig{instrument}.selftest(905)));
    // 32768 is the code for no correction, as the null test above shows for a leak of 0. Held
    // there, the offset stays and the signal is lost; the pass on the same instrument just before
    // shows that the stuck latch is the cause.
    expectCaught(instrument, {{stuck("BB: KEST_I_OFFSET_DAC", 32768), 905, "RF To Main Board"}});
}
