/*
 * Runs the simulator's command line inside a sandbox folder and judges it as a caller would, by
 * exit status, output, error text and the files left behind. Status 0 stands for a run in which
 * all passed, 1 for a failed self-test and 2 for input that is refused before anything runs.
 */
#include "tests/support/Sandbox.h"

#include <gmock/gmock.h>

using testing::ContainsRegex;
using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;

TEST(CommandLine, APassingRunLeavesALineAndALogForEachRoutine)
{
    const Sandbox sandbox;
    // The numbers are out of order on purpose: the output has to follow the order given.
    const auto run = sandbox.run("selftest 104 101 --out logs");
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, StartsWith("PASS     104  Sweep Out\n"
                                    "PASS     101  Digital FPGA Checks\n"
                                    "2 passed, 0 failed, 0 aborted; instrument time"));
    EXPECT_THAT(sandbox.read("logs/LogTest0101.txt"), EndsWith("PASS"));
    EXPECT_THAT(sandbox.read("logs/LogTest0104.txt"), EndsWith("PASS"));
}

TEST(CommandLine, ABrokenPartIsNamedWithItsValueAndLimits)
{
    const auto run = Sandbox{}.run("selftest --force 'RF: DIG_+5VDF=4.1' --stuck 'RF: TEST_LATCH=0' 101 103");
    EXPECT_EQ(run.status, 1);
    // The reading need not be exactly the forced 4.1, so the pattern also takes values such as
    // 4.09.
    EXPECT_THAT(run.out, ContainsRegex("FAIL +101 .*Analog FPGA Comm.*"
                                       "FAIL +103 .*\\+5VDF: 4\\.[01][0-9]*, limits [0-9.]+ to [0-9.]+\n"));
}

TEST(CommandLine, ListsBothModulesAndTracesHostCalls)
{
    const Sandbox sandbox;
    EXPECT_THAT(sandbox.run("list").out, ContainsRegex("102 +Digital Self Tests +JTAG Chain Check\n.*"
                                                       "111 +System Adjustments"));
    EXPECT_THAT(sandbox.run("selftest 101 --trace").out, HasSubstr("setLatch(\"RF: REF_TEST_LATCH\", 170)\n"));
}

TEST(CommandLine, BadInputGetsOneLineAndNothingRuns)
{
    const Sandbox sandbox;
    sandbox.write("syntax.toml", "include = [\"vector\"]\ntemperature = \n");
    sandbox.write("key.toml", "include = [\"vector\"]\ntemprature = 30\n");
    sandbox.write("error.toml", "include = [\"vector\"]\n[errors]\nno_such_error = 1\n");
    const std::string damaged = "Vorlund calibration arrays, format 1\narray 2 RF: X\n1.5\n";
    sandbox.write("damaged.nvram", damaged);

    // The second string must appear in the error. 10l ends in a letter, so a number has to be read
    // to its end, and key.toml/logs cannot be created because key.toml is a file.
    const std::pair<const char*, const char*> cases[] = {
        {"", "selftest"},
        {"calibration", "'all'"},
        {"selftest 101 199", "199"},
        {"selftest 10l", "10l"},
        {"selftest --instrument tube", "tube"},
        {"selftest --instrument syntax.toml", "syntax.toml:2"},
        {"selftest --instrument key.toml", "key.toml:2: unknown key 'temprature'"},
        {"selftest --instrument error.toml", "no_such_error"},
        {"selftest --stuck 'RF: NO_LATCH=1'", "RF: NO_LATCH"},
        {"selftest --force 'RF: NO_POINT=1'", "RF: NO_POINT"},
        {"selftest --force 'RF: DIG_+5VDF=low'", "POINT=VOLTS"},
        {"selftest --flag StopOnFial=ON", "StopOnFial"},
        {"selftest --scpi NO:SUCH", "NO:SUCH"},
        {"selftest --out key.toml/logs", "key.toml/logs"},
        {"calibration all --nvram damaged.nvram", "damaged.nvram:4"},
    };
    for (const auto& [arguments, mention] : cases) {
        SCOPED_TRACE(arguments);
        const auto run = sandbox.run(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // The pattern has to match the whole text, so a second line of errors would fail it.
        EXPECT_THAT(run.err, MatchesRegex("vorlund-sim: [^\n]*\n"));
        EXPECT_THAT(run.err, HasSubstr(mention));
    }
    // A file that could not be read must not be overwritten by the run that refused it.
    EXPECT_EQ(sandbox.read("damaged.nvram"), damaged);
}

TEST(CommandLine, ALogThatCannotBeWrittenIsReported)
{
    const Sandbox sandbox;
    // A folder standing at the log's path makes it impossible to open the file for writing. The
    // self-test itself still passes, and only the error stream tells of the loss.
    std::filesystem::create_directories(sandbox.path("out/LogTest0101.txt"));
    const auto run = sandbox.run("selftest 101");
    EXPECT_THAT(run.out, StartsWith("PASS"));
    EXPECT_THAT(run.err, HasSubstr("cannot write the log 'out/LogTest0101.txt'"));
}
