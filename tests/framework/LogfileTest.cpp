/*
 * Checks the text that the cal/test utilities write to the logfile and the report, the way
 * operator prompts are asked, the layout of array tables and the reading of instrument replies. A
 * test builds a ScriptedHost, loads it with a clock, flags, latches and replies, calls the static
 * CalTestUtils functions and compares the text and calls that the host recorded. Module name and
 * routine number together form the logfile name, so a test that looks at this name depends on the
 * module name in force.
 */
#include "framework/utils/CalTestUtils.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <climits>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

const CalTestParameters kRoutine{401, "Output Voltages", RECOVER_NONE, false};

} // namespace

TEST(Logfile, HeaderNamesTheRunAndTheInstrument)
{
    ScriptedHost host;
    CalTestUtils::setModuleName("Test");
    CalTestUtils::setModuleDesc("Some module");
    CalTestUtils::setModuleVersion("1.5");
    host.clockMsec = 1234;
    // The source answers with signed, unpadded numbers: +2006,+11,+9 has to come out as 20061109,
    // and +9,+5,+37 as 09:05:37.
    host.source.replies["SYST:DATE?"] = {"+2006,+11,+9\n"};
    host.source.replies["SYST:TIME?"] = {"+9,+5,+37\n"};
    // The reply has to be written as plain data. Used as a format string, its "%s" would ask for
    // an argument that does not exist.
    host.source.replies["*IDN?"] = {"100%s sure\n"};
    // 56 characters fill one line of the options field, so the 57th moves to a second line,
    // indented by the 20 columns that the label takes.
    host.source.replies["diag:info:opt?"] = {std::string(56, 'a') + "b"};
    host.latches = {{"RF: ANALOG_FPGA_REVISION", 3}, {"RF: PCI_FPGA_REVISION", 14}, {"RF: REF_FPGA_REVISION", 5}};

    EXPECT_TRUE(CalTestUtils::writeLogfileHeader(kRoutine));
    EXPECT_EQ(host.log, "Logfile Name:       LogTest0401.txt\n"
                        "Start Date:         20061109\n"
                        "Start Time:         09:05:37\n"
                        "Start Timestamp:    1234        \n\n"
                        "Module Description: Some module\n"
                        "Module Name:        Test\n"
                        "Module Version:     1.5\n\n"
                        "Cal/Test Name:      Output Voltages\n\n"
                        "Instrument ID:      100%s sure\n"
                        "Instrument Model:   Scripted\n"
                        "Instrument Options: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"
                        "                    b\n"
                        "Main FW Revision:   A.01.86\n"
                        "ANA FPGA Revision:   3\n"
                        "PCI FPGA Revision:  14\n"
                        "REF FPGA Revision:   5\n\n\n");
}

TEST(Logfile, NoHeaderWithoutAFile)
{
    ScriptedHost host;
    host.logOpens = false;
    EXPECT_FALSE(CalTestUtils::writeLogfileHeader(kRoutine));

    // The file can be opened again from here on, so the two refusals below come from the flag.
    host.logOpens = true;
    host.flags["LogfileEnable"] = "OFF";
    EXPECT_FALSE(CalTestUtils::writeLogfileHeader(kRoutine));
    EXPECT_FALSE(CalTestUtils::writeLogfileFooter(kRoutine, true));
    EXPECT_EQ(host.log, "");
}

TEST(Logfile, FooterRoundsTheElapsedTimeToSeconds)
{
    // Rounding comes before the split into hours, minutes and seconds, so a carry runs through:
    // 59,999 ms is 60 s and prints as 00:01:00. In the last row the millisecond counter wraps past
    // INT_MAX, and the difference still has to be 999 + 1 + 1000 = 2000 ms.
    const struct {
        int startMsec;
        int stopMsec;
        std::string elapsed;
    } cases[] = {{0, 59'999, "00:01:00"},
                 {0, 3'599'600, "01:00:00"},
                 {500, 3'661'500, "01:01:01"},
                 {INT_MAX - 999, INT_MIN + 1000, "00:00:02"}};
    for (const auto& [startMsec, stopMsec, elapsed] : cases) {
        ScriptedHost host;
        host.clockMsec = startMsec;
        // The marker takes the current clock as the start, so it must be set before the clock
        // moves to the stop time.
        CalTestUtils::setTimingMarkerMsec();
        host.clockMsec = stopMsec;
        EXPECT_TRUE(CalTestUtils::writeLogfileFooter(kRoutine, false));
        EXPECT_THAT(host.log, testing::EndsWith("Elapsed Time:       " + elapsed +
                                                "\nCal/Test Name:      Output Voltages\nCal/Test Status:    FAIL"));
    }
}

TEST(Logfile, TheFlagAdmitsLevelsUpToItsOwn)
{
    // A level prints as its own number, so the log shows which ones passed: MEDIUM gives "23",
    // which is LOW (2) and MEDIUM (3). The flag value ON admits none of them, and messages of
    // level OFF, ON or A do not pass even under HIGH.
    for (const auto& [flag, expected] :
         {std::pair{"OFF", ""}, {"LOW", "2"}, {"MEDIUM", "23"}, {"HIGH", "234"}, {"ON", ""}}) {
        ScriptedHost host;
        host.flags["LogfileEnable"] = flag;
        for (const DiagnosticFlagsEnum level : {OFF, ON, LOW, MEDIUM, HIGH, A}) {
            logText(level, "%d", level);
        }
        EXPECT_EQ(host.log, expected) << flag;
    }

    ScriptedHost host;
    // The flag value A is recognised as 5 but is not accepted for logging: the text is dropped, 0
    // is returned and the complaint goes to the report.
    host.flags["LogfileEnable"] = "A";
    EXPECT_EQ(CalTestUtils::writeLogfileText(LOW, "lost"), 0);
    EXPECT_EQ(host.report,
              "\nError encountered in: CalTestUtils::writeLogfileText\nDetails: Invalid Diag Flag value: 5\n\n");
}

TEST(Logfile, AnErrorGoesToTheReportOfAnAdjustmentOnlyAndMayStopForTheOperator)
{
    // The "%n" has to survive literally, because a printf-style function would take it for a
    // conversion if the message were its format.
    const std::string block = "\nError encountered in: Here\nDetails: 5%n\n";
    const std::string banner = "    " + std::string(43, '*') + "    FAIL\n";
    ScriptedHost host;
    CalTestUtils::setModuleName("Test");
    CalTestUtils::logErrorMessage("Here", "5%n", false);
    EXPECT_EQ(host.log, block);
    EXPECT_EQ(host.report, "");
    EXPECT_THAT(host.prompts, IsEmpty());

    // With the module name Cal and StopOnFail on, the second call adds the block and the banner to
    // the log, while the report and the prompt get the banner alone.
    CalTestUtils::setModuleName("Cal");
    host.flags["StopOnFail"] = "ON";
    CalTestUtils::logErrorMessage("Here", "5%n", true);
    EXPECT_EQ(host.log, block + block + banner);
    EXPECT_EQ(host.report, banner);
    ASSERT_EQ(host.prompts.size(), 1U);
    EXPECT_EQ(host.prompts[0].message, banner);
}

TEST(Prompts, CloseTheLogMeanwhileAndAreSkippedUnderFullAutomation)
{
    ScriptedHost host;
    CalTestUtils::writeLogfileHeader(kRoutine);
    // Writing the header has already opened the log, so the record is emptied to leave just the
    // calls made by the prompt.
    host.calls.clear();
    host.answers = {2};
    EXPECT_EQ(CalTestUtils::promptUser("Well?", "Yes", "No", nullptr, nullptr, nullptr, 1), 2);
    // The log is closed before the operator is asked and opened again afterwards. The expected
    // name has nothing between Log and 0401, so it matches only while the module name is empty.
    EXPECT_THAT(host.calls.only({"closeLogfile", "promptOperator", "openLogfile"}),
                ElementsAre("closeLogfile()", HasSubstr("Well?"), HasSubstr("Log0401.txt")));

    // Under full automation the last argument is returned as the answer, and the prompt count
    // stays at the 1 left by the first call.
    host.flags["FullAutomation"] = "ON";
    EXPECT_EQ(CalTestUtils::promptUser("Well?", "Yes", "No", "Later", nullptr, nullptr, 3), 3);
    EXPECT_EQ(host.prompts.size(), 1U);
}

TEST(Prompts, ALongListIsPaged)
{
    constexpr std::array labels{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Up to five labels fit on one page. A longer list shows four a page and keeps the fifth
    // button for More, so with nine labels the presses 5, 2 give 4 + 2 = 6. More on the last page
    // leads back to the first, as the row with eight labels shows.
    const struct {
        std::size_t count;
        std::deque<int> buttons;
        int choice;
        std::vector<std::string> lastPage;
    } cases[] = {
        {3, {3}, 3, {"1", "2", "3", "", ""}},
        {5, {5}, 5, {"1", "2", "3", "4", "5"}},
        {8, {5, 5, 1}, 1, {"1", "2", "3", "4", "More"}},
        {9, {5, 2}, 6, {"5", "6", "7", "8", "More"}},
        {9, {5, 5, 1}, 9, {"9", "", "", "", "More"}},
    };
    for (const auto& [count, buttons, choice, lastPage] : cases) {
        ScriptedHost host;
        host.answers = buttons;
        EXPECT_EQ(CalTestUtils::promptUser("Which?", std::span{labels}.first(count), 1, 0), choice);
        EXPECT_EQ(host.prompts.back().buttons, lastPage);
    }
}

TEST(ArrayTables, LayOutTheirColumns)
{
    const double small[] = {1.0, 999'999.0};
    const double large[] = {1.0, 1.5e6};
    ScriptedHost host;
    const auto table = [&](std::initializer_list<CalTestUtils::Column> columns, int rows, bool delimited) {
        EXPECT_TRUE(CalTestUtils::writeArrayToFile(STORAGE_LOGFILE, columns, rows, delimited));
        // Taking the text out empties the log, so the next table is compared on its own.
        return std::exchange(host.log, {});
    };
    // One row is printed, so the 1.5e6 in the second row of the Level data does not affect the
    // number format.
    EXPECT_EQ(table({{"Freq", small}, {"Level", large}}, 1, false),
              "\nArray Element; Freq; Level; \nElement   0:    +1.00000     +1.00000\n");
    // Now 1.5e6 is printed and switches its whole column to exponents, the 1.0 included, while
    // 999,999 still fits the fixed form with six significant digits.
    EXPECT_EQ(table({{"Freq", large}, {"Level", small}}, 2, true), "\nArray Element; Freq; Level; \n"
                                                                   "Element   0;    +1.000000e+00 ; +1.00000\n"
                                                                   "Element   1;    +1.500000e+06 ; +999999.\n");
    // Zero rows leave the heading alone, and with six columns it ends without a separator.
    EXPECT_EQ(table({{"a", small}, {"b", small}, {"c", small}, {"d", small}, {"e", small}, {"f", small}}, 0, true),
              "\nArray Element; a; b; c; d; e; f\n");

    EXPECT_TRUE(CalTestUtils::writeArrayToFile(STORAGE_REPORT, "Gain", small, 2));
    EXPECT_EQ(host.report, "\nArray: Gain\nElement   0:         1\nElement   1:    999999\n");
    EXPECT_EQ(host.log, "");

    // Switching the logfile off also refuses a table meant for the report.
    host.flags["LogfileEnable"] = "OFF";
    EXPECT_FALSE(CalTestUtils::writeArrayToFile(STORAGE_REPORT, "Gain", small, 2));
}

TEST(Replies, AreNeverReadPastTheirEnd)
{
    ScriptedHost host;
    host.source.replies["LONG?"] = {"123456789"};
    // Four characters are taken from the longer reply, and the number has to end there although
    // more digits follow.
    EXPECT_EQ(query<4>(*host.fi(), "LONG?").integer(), 1234);

    const auto missing = CalTestUtils::askSourceReporting<10>("SILENT?");
    EXPECT_FALSE(missing.arrived());
    EXPECT_EQ(missing.number(), std::nullopt);
    EXPECT_THAT(host.log, HasSubstr("Communication problem reading from Source."));

    host.source.refused = {"BAD"};
    // A query that went on to read after its command was refused would pick up this +7 as its
    // answer, so the result has to be empty.
    host.source.pending = "+7\n"; // left over from another query
    EXPECT_EQ(CalTestUtils::askSource<10>("BAD?").integer(), std::nullopt);
    EXPECT_THAT(host.log, HasSubstr("Communication problem writing to Source: BAD?"));
}
