/*
 * Registers a setting or a query with the parser, feeds it command lines and checks the variable,
 * the reply or the error text that comes out.
 */
#include "simulator/firmware/CommandParser.h"

#include <gtest/gtest.h>

TEST(CommandParser, TakesEveryLegalSpellingAndNoOther)
{
    const struct {
        const char* line;
        bool accepted;
    } cases[] = {
        {"FM:STAT ON", true},        {":source:fm:state 1\n", true},
        {"SOUR:FM:STAT  on ", true}, {"FM:STAT 0;FM:STAT 1", true},
        {"FM:STA ON", false},        {"FM ON", false},
        {"FM:STAT:X ON", false},     {"FM:STAT", false},
        {"FM:STAT MAYBE", false},
    };
    for (const auto& [line, accepted] : cases) {
        sim::CommandParser parser;
        bool on = false;
        parser.addSetting("[SOURce]:FM:STATe", on);
        // execute returns something that tests as false on success and an error otherwise. Each
        // accepted line ends by switching on, so the flag also shows that a refused line changed
        // nothing.
        EXPECT_EQ(!parser.execute(line), accepted) << line;
        EXPECT_EQ(on, accepted) << line;
    }
}

TEST(CommandParser, ReadsSuffixesUnitsAndQuotesAndRepliesOnce)
{
    sim::CommandParser parser;
    parser.addQuery("SENSe#:ECHO?", [](const sim::Arguments& arguments) {
        return std::to_string(arguments.suffix()) + ' ' + std::to_string(arguments.integer(0)) + ' ' +
               std::to_string(arguments.integer(1)) + ' ' + arguments.text(2);
    });
    // The suffix gives 2, 1e3Hz gives 1000 and #HFF gives 255. The quotes keep the comma and the
    // semicolon from splitting the text.
    EXPECT_FALSE(parser.execute("sense2:echo? 1e3Hz, #HFF, 'a, b;c'"));
    EXPECT_EQ(parser.takeReply(), "2 1000 255 a, b;c\n");
    EXPECT_EQ(parser.takeReply(), "");
    // nan is refused here although common number parsers accept it.
    EXPECT_EQ(parser.execute("SENS:ECHO? nan,1,x"), "not a number in 'SENS:ECHO? nan,1,x'");
}
