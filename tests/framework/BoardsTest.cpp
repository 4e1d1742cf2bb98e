/*
 * Checks the helpers that set and question the instrument's boards: latches, options, attenuator,
 * filters, synthesizer and reference. Each test gives a ScriptedHost its boards, hardware id,
 * latches or replies, calls the static CalTestUtils functions, and compares the latches, commands
 * or log that result. The helpers remember which boards and options are fitted for as long as a
 * host lasts, so a case with other boards needs a new ScriptedHost.
 */
#include "framework/utils/CalTestUtils.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Pair;

TEST(Latches, GoBackInReverseWithoutTheOneThatEarlyBoardsLack)
{
    constexpr std::array names{"RF: A", "RF: POWER_LIMIT_DAC", "RF: B"};
    // Saves and recalls the three latches on a host with the given hardware id, and returns just
    // the writes. Id 4 must leave out the middle latch, id 5 must not.
    const auto restores = [&](const char* hardwareId) {
        ScriptedHost host;
        host.hardwareId = hardwareId;
        host.latches = {{"RF: A", 1}, {"RF: POWER_LIMIT_DAC", 2}, {"RF: B", 3}};
        uint32_t values[names.size()]{};
        CalTestUtils::saveLatches(names, values);
        CalTestUtils::recallLatches(names, values);
        return host.calls.only({"setLatch"});
    };
    EXPECT_THAT(restores("4"), ElementsAre("setLatch(\"RF: B\", 3)", "setLatch(\"RF: A\", 1)"));
    EXPECT_THAT(restores("5"), ElementsAre("setLatch(\"RF: B\", 3)", "setLatch(\"RF: POWER_LIMIT_DAC\", 2)",
                                           "setLatch(\"RF: A\", 1)"));
}

TEST(Latches, ALatchTestLogsBothWords)
{
    ScriptedHost host;
    EXPECT_TRUE(CalTestUtils::testLatch("RF: TEST_LATCH", 18));
    // 18 is 0x12, logged with eight hex digits.
    EXPECT_EQ(host.log, "Wrote 0X00000012 to RF: TEST_LATCH --- Readback 0X00000012\n");
}

TEST(Boards, AMemoryTestThatGaveNoCountIsOneFailure)
{
    // A reply without a number counts as one failure, and so does a refused command, even when the
    // query afterwards answers +0.
    const struct {
        const char* reply;
        std::vector<std::string> refused;
        int failures;
    } cases[] = {
        {"+0\n", {}, 0}, {"+12\n", {}, 12}, {"", {}, 1}, {"none\n", {}, 1}, {"+0\n", {":DIAG:BBG:TEST:SDR "}, 1}};
    for (const auto& [reply, refused, expected] : cases) {
        ScriptedHost host;
        host.source.replies[":DIAG:BBG:TEST:SDR?\n"] = {reply};
        host.source.refused = refused;
        // Starts at a value that no case expects, so a count that was left unset would show.
        int failures = -1;
        EXPECT_EQ(CalTestUtils::testOxbMemory(255, 256, 16, true, failures), expected == 0) << reply;
        EXPECT_EQ(failures, expected) << reply;
        // The first argument goes out in hexadecimal, 255 as #HFF, and the flag as 1.
        EXPECT_EQ(host.source.sent.front(), ":DIAG:BBG:TEST:SDR #HFF,256,16,1\n");
    }
}

TEST(Boards, BoardsAndOptionsAreAskedOnceAndIdsEveryTime)
{
    ScriptedHost host;
    host.boards = {"MW"};
    host.options = {"K1A", "K1D", "K2A"};
    // The boards and options change after the first round, and the second must still give the
    // first answers. With both K1A and K1D fitted the frequency option is 4, which goes with the
    // D.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(CalTestUtils::isDigital());
        EXPECT_FALSE(CalTestUtils::isRf());
        EXPECT_TRUE(CalTestUtils::isMw());
        EXPECT_EQ(CalTestUtils::getFrequencyOption(), 4);
        EXPECT_EQ(CalTestUtils::getBBGenOption(), 1);
        host.boards = {"BB"};
        host.options = {};
    }
    EXPECT_EQ(CalTestUtils::getHwId("RF"), 5);
    EXPECT_EQ(CalTestUtils::getOfRev("MW"), 1);
    // The id is read anew here, unlike the boards. One of 32 letters holds no number and gives 0.
    host.hardwareId = std::string(32, 'x');
    EXPECT_EQ(CalTestUtils::getHwId("RF"), 0);
}

TEST(Boards, ReadsTheOptionListAndTheFirmwareLetter)
{
    ScriptedHost host;
    host.source.replies["diag:info:opt?"] = {"K1A,K3A\n"};
    EXPECT_TRUE(CalTestUtils::optionPresent("K3A"));
    // "A,K" does occur in the reply, but across the comma: an option must match a whole entry of
    // the list.
    EXPECT_FALSE(CalTestUtils::optionPresent("A,K"));
    EXPECT_FALSE(CalTestUtils::isFirmwareLetterT());
    host.firmwareLetter = 'T';
    EXPECT_TRUE(CalTestUtils::isFirmwareLetterT());
}

TEST(Boards, EachLevelLoopFlagsAnUnleveledOutputItsOwnWay)
{
    // On the RF board a cleared bit 0x02 means unleveled; 0xFD is every bit of a byte but that
    // one. On the MW board a set bit means it, either 0x20 or 0x40, and 0x9F has neither.
    const struct {
        std::string board;
        uint32_t condition;
        bool unleveled;
    } cases[] = {{"RF", 0x02, false}, {"RF", 0xFD, true}, {"MW", 0x9F, false}, {"MW", 0x20, true}, {"MW", 0x40, true}};
    for (const auto& [board, condition, unleveled] : cases) {
        ScriptedHost host;
        host.boards = {board};
        host.latches[board + ": INT_CONDITION"] = condition;
        EXPECT_EQ(CalTestUtils::isUnleveled(), unleveled) << board << " " << condition;
    }
}

TEST(Sections, TheAttenuatorTakesItsOwnStepsOnly)
{
    // Put into the latch beforehand, so it is still there if the setting was refused and nothing
    // was written.
    constexpr uint32_t kRefused = 999;
    const struct {
        std::string board;
        int dB;
        uint32_t code;
    } cases[] = {{"RF", -1, 254},       {"RF", 0, 255},        {"RF", 65, 153},     {"RF", 130, 1},
                 {"RF", 135, kRefused}, {"MW", 35, 7},         {"MW", 40, 16},      {"MW", 115, 31},
                 {"MW", -1, kRefused},  {"MW", 120, kRefused}, {"RF", 12, kRefused}};
    for (const auto& [board, dB, code] : cases) {
        ScriptedHost host;
        host.boards = {board};
        host.latches[board + ": ATTEN"] = kRefused;
        EXPECT_EQ(CalTestUtils::attenControl(dB), code != kRefused) << board << " " << dB;
        // Matching the whole map also shows that no other latch was touched.
        EXPECT_THAT(host.latches, ElementsAre(Pair(board + ": ATTEN", code)));
        EXPECT_EQ(host.log.empty(), code != kRefused);
    }

    ScriptedHost host;
    // 57 is the right latch value for 30 dB but not for 90 dB, which wants 9. The frequency of 1e9
    // Hz is logged in MHz.
    host.latches["RF: ATTEN"] = 57;
    EXPECT_TRUE(CalTestUtils::checkAttenuationLevel(30, 1e9));
    EXPECT_FALSE(CalTestUtils::checkAttenuationLevel(90, 1e9));
    EXPECT_THAT(host.log, HasSubstr("1000.000    Wrong Attenuation Level (Desired Latch =   9, Active Latch =  57)"));
}

TEST(Sections, FiltersChangeAtTheirBandEdges)
{
    // 300 MHz already belongs to the upper band, while the edge near 3 GHz lies 1 kHz higher and
    // belongs to the lower one: 3,000,001,000 Hz still gives filter 69, one hertz more gives 114.
    // The baseband filter has edges of its own, as it stays at 91 across 300 MHz.
    const struct {
        double hz;
        uint32_t synthFilter;
        uint32_t synthDivider;
        uint32_t basebandFilter;
    } cases[] = {{100e6, 1, 99, 171}, {299'999'999, 1, 99, 91},      {300e6, 5, 99, 91},
                 {3e9, 69, 116, 243}, {3'000'001'000, 69, 116, 252}, {3'000'001'001, 114, 116, 252},
                 {6e9, 109, 116, 254}};
    for (const auto& [hz, synthFilter, synthDivider, basebandFilter] : cases) {
        ScriptedHost host;
        CalTestUtils::setupSynthFiltersDividers(hz);
        CalTestUtils::setupOxbellineFilters(hz);
        EXPECT_THAT(host.latches,
                    ElementsAre(Pair("BB: FILTER_SELECT", basebandFilter), Pair("RF: SYNTH_DIVIDER", synthDivider),
                                Pair("RF: SYNTH_FILTER", synthFilter)))
            << hz;
    }

    ScriptedHost host;
    // One host does for all the steps, since each call overwrites the same latch. The first edge
    // is at 100 kHz, which already belongs to the upper range.
    for (const auto& [hz, code] : {std::pair{99'999.0, 0U}, {100e3, 3}, {500e3, 3}, {25e6, 5}, {50e6, 6}, {51e6, 7}}) {
        CalTestUtils::setALCDetBw(hz);
        EXPECT_EQ(host.latches["RF: ALC_DET_BW_SEL"], code) << hz;
    }
}

TEST(Sections, TheSynthesizerIsTunedThroughItsFractionalLoopOutsideItsRange)
{
    ScriptedHost host;
    CalTestUtils::setSynthFreq(100e6, false);
    CalTestUtils::setSynthFreq(100e6, true);
    CalTestUtils::setSynthFreq(7e9, false);
    // In order: 100 MHz goes out times eight, then with the flag set it goes out 1 GHz higher to
    // the other loop, and 7 GHz goes out halved.
    EXPECT_THAT(host.source.sent, ElementsAre("DIAG:FRAC:FREQ 800000000.000000", "DIAG:SYNT:FREQ 1100000000.000000",
                                              "DIAG:FRAC:FREQ 3500000000.000000"));
    // The three tunings together write a latch just once.
    EXPECT_THAT(host.calls.only({"setLatch"}), ElementsAre("setLatch(\"RF: SYNTH_FILTER\", 2)"));
}

TEST(Sections, TheTestStatesFollowTheFittedHardware)
{
    {
        // The band latch starts at 15 so that cleared bits can be seen: 3 has lost 4 and 8, and
        // the later 7 has regained the 4. The block ends this host before the next one is made.
        ScriptedHost analog;
        analog.hardwareId = "4";
        analog.latches["RF: RF_BAND_SEL"] = 15;
        CalTestUtils::initOutput();
        EXPECT_THAT(analog.latches, IsSupersetOf({Pair("RF: RF_BAND_SEL", 3), Pair("RF: ALC_DET_BW_SEL", 7)}));
        EXPECT_FALSE(analog.latches.contains("RF: POWER_LIMIT_DAC"));

        CalTestUtils::rfBypass(false);
        CalTestUtils::initAttenuator();
        EXPECT_THAT(analog.latches, IsSupersetOf({Pair("RF: RF_BAND_SEL", 7), Pair("RF: ALC_DET_BW_SEL", 1)}));
    }
    ScriptedHost vector;
    // With a BB board the modulation is switched off by command and the band latch is left alone.
    // The default hardware id is one that has the power limit latch.
    vector.boards = {"BB"};
    CalTestUtils::initOutput();
    EXPECT_THAT(vector.source.sent, ElementsAre(":DM:STAT OFF\n"));
    EXPECT_EQ(vector.latches["RF: POWER_LIMIT_DAC"], 4095U);
    EXPECT_FALSE(vector.latches.contains("RF: RF_BAND_SEL"));
}

TEST(Sections, ATemperatureVoltageBeyondTheBusIsWorkedOut)
{
    ScriptedHost host;
    host.points["RF: ALC_TC"] = [] { return 0.3; };
    host.points["MW: -9VPTAT"] = [] { return -9.89; };
    // -9.89 comes back exactly as read. -9.95 is past the point where the reading is used, so the
    // result is a calculated one and is compared with a tolerance.
    EXPECT_EQ(CalTestUtils::getN9vPtat(), -9.89);
    host.points["MW: -9VPTAT"] = [] { return -9.95; };
    EXPECT_NEAR(CalTestUtils::getN9vPtat(), -9.2838, 1e-9);
}

TEST(Sections, TheReferenceDividerIsSetAmidItsLatchesAndReadBack)
{
    ScriptedHost host;
    CalTestUtils::initReference();
    // The whole list of calls is compared, so an extra call fails as well as a wrong order. The
    // divider command has to come after the first three latches and before the last three.
    EXPECT_THAT(host.calls.all(), ElementsAre(R"(setLatch("RF: ATTEN", 1))", R"(setLatch("RF: REF_DIVIDER", 3))",
                                              R"(setLatch("RF: REF_CTL", 1))", HasSubstr(":DIAG:REF:NF 40"),
                                              R"(setLatch("RF: REF_PLL_GAIN_BW", 155))",
                                              R"(setLatch("RF: REF_INT_REF_OSC_TUNE_DAC", 8192))",
                                              R"(setLatch("RF: REF_DOVREL_00", 1800))"));

    // The first query meets a number, 4.025E+01 or 40.25, and the second a text, which must give
    // no value rather than zero.
    host.source.replies[":DIAG:REF:NF?"] = {"+4.025E+01\n", "none\n"};
    EXPECT_EQ(CalTestUtils::getRefNf(), 40.25);
    EXPECT_EQ(CalTestUtils::getRefNf(), std::nullopt);
}
