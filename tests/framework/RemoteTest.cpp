#include "framework/utils/CalTestUtils.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using Utils = CalTestUtils;

namespace {

char reply[100];

const struct {
    bool (*attempt)();
    bool needsLogging;
    const char* logged;
} kFailures[] = {
    {[] { return Utils::writeRemotePowerMeter("INIT1", 1.0); }, true,
     "Communication problem writing to Power Meter: INIT1\n"},
    {[] { return Utils::readRemotePowerMeter(reply, 100, 1.0) > 0; }, true,
     "Communication problem reading from Power Meter. Error Code: +15\n"},
    {[] { return Utils::writeRemoteSpecAnalyzer("INIT", 1.0); }, false,
     "Communication problem writing to Spectrum Analyzer: INIT\n"},
    {[] { return Utils::readRemoteSpecAnalyzer(reply, 100, 1.0) > 0; }, false,
     "Communication problem reading from Spectrum Analyzer. Error Code: +15\n"},
};

} // namespace

TEST(Remote, SetsTheTimeOutBeforeEveryTransfer)
{
    ScriptedHost host;
    host.analyzer.replies["*OPC?"] = {"1\n"};
    EXPECT_TRUE(Utils::writeRemoteSpecAnalyzer("*OPC?", 2.5));
    EXPECT_EQ(Utils::readRemoteSpecAnalyzer(reply, 100, 0.0005), 2);
    EXPECT_THAT(host.calls.all(), ElementsAre("setRemoteTimeout(1, 2500)", HasSubstr("writeRemote(1, \"*OPC?\""),
                                              "setRemoteTimeout(1, 0)", HasSubstr("readRemote(1")));
}

TEST(Remote, AFailureIsExplainedAndAbortsExceptTheMetersWithLoggingOff)
{
    for (const auto& [attempt, needsLogging, logged] : kFailures) {
        SCOPED_TRACE(logged);
        ScriptedHost host;
        host.meter.reachable = host.analyzer.reachable = false;
        host.source.replies[":DIAG:OPS:COMM:ERR?"] = {"+15\n"};

        host.flags["LogfileEnable"] = "OFF";
        EXPECT_FALSE(attempt());
        EXPECT_EQ(Utils::getAbortStatus(), !needsLogging);
        EXPECT_EQ(host.source.sent.empty(), needsLogging);

        host.flags["LogfileEnable"] = "LOW";
        Utils::resetAbortStatus();
        EXPECT_FALSE(attempt());
        EXPECT_TRUE(Utils::getAbortStatus());
        EXPECT_THAT(host.log, HasSubstr(logged));
        EXPECT_THAT(host.log, HasSubstr("  I/O Timeout\n"));
    }
}

TEST(Remote, NamesErrorCodes)
{
    ScriptedHost host;
    for (const int code : {0, 4, 8, 11, 17, 23, 5, -1}) {
        Utils::printError(code);
    }
    EXPECT_EQ(host.log, "  No Error\n  Invalid Link\n  Operation Not Supported\n  Device Locked\n"
                        "  I/O Error\nI/O Aborted\n  Unknown Error\n  Unknown Error\n");
}
