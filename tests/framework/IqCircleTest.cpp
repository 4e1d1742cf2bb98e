#include "framework/measure/Abus_Meas.h"
#include "framework/measure/IqDelta_Meas.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <cmath>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

struct Codes {
    int i;
    int q;
    // Which of the two latches is written first at this point.
    bool iFirst;
};

/// At full scale: 32767 / sqrt 2 = 23170, and a negative value is 65535 less its magnitude.
constexpr Codes kCircle[] = {{32767, 0, false}, {23170, 23170, true}, {0, 32767, true}, {42365, 23170, false},
                             {32768, 0, false}, {42365, 42365, true}, {0, 32768, true}, {23170, 42365, false},
                             {0, 0, true},      {10361, 0, true}};

std::string latchWrite(const std::string& latch, int value)
{
    return "setLatch(\"" + latch + "\", " + std::to_string(value) + ")";
}

/// The calls of a walk: a digit moves to that point, brackets are the gate latch, and 'r' is a reading.
std::vector<std::string> callsOf(std::string_view walk)
{
    std::vector<std::string> calls;
    for (const char step : walk) {
        if (step == 'r') {
            calls.emplace_back(R"(readAbusPoint("DET", 8, 20))");
        } else if (step == '[' || step == ']') {
            // The latch is 0 while the point moves and 1 once it has settled, so a reading after a
            // closing bracket is taken with the latch at 1.
            calls.push_back(latchWrite(rf::ALC_INT_GATE_HOLD, step == ']' ? 1 : 0));
        } else {
            const auto& [i, q, iFirst] = kCircle[step - '0'];
            calls.push_back(latchWrite(bb::ARB_I_DATA, i));
            calls.insert(calls.end() - (iFirst ? 0 : 1), latchWrite(bb::ARB_Q_DATA, q));
        }
    }
    return calls;
}

} // namespace

TEST(IqCircle, WritesEachPointInItsOrder)
{
    ScriptedHost host;
    // The numbers just outside the range, -1 and 10, must fail without writing a latch; the
    // comparison below would show an extra call.
    for (int point = -1; point <= 10; ++point) {
        EXPECT_EQ(CalTestUtils::iqCirclePoint(point, 0, 1.0), point >= 0 && point <= 9);
    }
    EXPECT_EQ(host.calls.all(), callsOf("0123456789"));
}

TEST(IqCircle, ScaleIsLimited)
{
    // Point 5 has magnitude 23170 on both axes, so a scale of 0.5 gives 11585. Scales 0 and NaN
    // both end at 232, which is 23170 x 0.01 rounded, and 2 is held at 1. NaN needs its own care
    // because every ordered comparison with it is false.
    const struct {
        double scale;
        uint32_t code;
        bool reported;
    } cases[] = {{0.5, 65535 - 11585, false}, {0, 65535 - 232, true}, {NAN, 65535 - 232, true}, {2, 42365, true}};
    for (const auto& [scale, code, reported] : cases) {
        ScriptedHost host;
        CalTestUtils::iqCirclePoint(5, 30, scale);
        EXPECT_EQ(host.latches[bb::ARB_I_DATA], code) << scale;
        // The second argument is a wait in milliseconds.
        EXPECT_EQ(host.clockMsec, 30);
        EXPECT_EQ(host.log.find("IQ circle scale factor out of range.") != std::string::npos, reported) << scale;
    }
}

TEST(IqDelta, EachTypeWalksTheCircleAndCombinesItsReadings)
{
    // The readings are 1, 10, 100 and 1000 in turn, and all but the first are out of range.
    const struct {
        MeasTypeDeltaEnum type;
        const char* walk;
        // With two readings the difference is 1 - 10 = -9 and the sum 11. With four, the gain type
        // gives (10 + 1000) - (1 + 100) = 909, and the quadrature type subtracts the other way
        // round for -909.
        double result;
        const char* where;
    } cases[] = {
        {I_OFFSET_DELTA, "[0]r[134]r[57]", -9, "iqIOffsetDeltaMeas"},
        {I_OFFSET_SUM, "[0]r[134]r[57]", 11, "iqIOffsetDeltaMeas"},
        {Q_OFFSET_DELTA, "[2]r[356]r[7]", -9, "iqQOffsetDeltaMeas"},
        {Q_OFFSET_SUM, "[2]r[356]r[7]", 11, "iqQOffsetDeltaMeas"},
        {GAIN_IMB_DELTA, "[0]r[12]r[34]r[56]r[7]", 909, "iqGainImbDelta"},
        {QUAD_IMB_DELTA, "[1]r[3]r[5]r[7]r", -909, "iqQuadImbDeltaMeas"},
    };
    for (const auto& [type, walk, result, where] : cases) {
        ScriptedHost host;
        // The counter lives in the lambda, so each row starts again at 1.
        host.points["DET"] = [count = 0]() mutable { return std::pow(10.0, count++); };
        Abus_Meas detector{host.fi(), "DET", 0.0, 0, Averages{8}, PeriodUsec{20}};
        IqDelta_Meas delta{host.fi(), "delta", &detector, type, 0.0, 0.0, 5.0, 1.0};

        EXPECT_EQ(delta.makeMeas(), result) << type;
        EXPECT_EQ(delta.getMeas(), result) << type;
        EXPECT_EQ(host.calls.only({"setLatch", "readAbusPoint"}), callsOf(walk)) << type;
        // Compares the whole log, so a measurement reports a violation once even when three of its
        // readings are out of range.
        EXPECT_EQ(host.log, std::string{"\nError encountered in: CalTestUtils::"} + where +
                                "\nDetails: Measurement range violation.\n");
    }
}

TEST(IqDelta, DelayReachesTheInnerMeasurementButAveragingDoesNot)
{
    ScriptedHost host;
    Abus_Meas detector{host.fi(), "DET", 0.0, 5, Averages{8}, PeriodUsec{20}};
    // Type 6 is none of the six kinds tested above. The measurement then returns 0 without
    // touching the host, and the average count it reports is the detector's 8.
    IqDelta_Meas delta{host.fi(), "delta", &detector, static_cast<MeasTypeDeltaEnum>(6), 3.0, 0.0, 5.0, 1.0};
    EXPECT_EQ(delta.makeMeas(), 0);
    EXPECT_THAT(host.calls.all(), IsEmpty());
    EXPECT_EQ(delta.getMeasNumAverages(), 8);

    IqDelta_Meas copy = delta;
    copy.setMeasType(I_OFFSET_SUM);
    copy.setMeasDelayMsec(50);
    copy.setMeasNumAverages(99);
    copy.makeMeas();
    // The sum takes two readings, each preceded by the new 50 ms delay instead of the detector's
    // original 5.
    EXPECT_EQ(host.clockMsec, 100);
    EXPECT_EQ(detector.getMeasNumAverages(), 8);
    EXPECT_EQ(host.log, "");
}

TEST(IqDelta, FollowsAChangeOfItsLimitsAndItsScale)
{
    ScriptedHost host;
    host.points["DET"] = [] { return 2.0; };
    Abus_Meas detector{host.fi(), "DET", 0.0, 5, Averages{8}, PeriodUsec{20}};
    IqDelta_Meas delta{host.fi(), "delta", &detector, I_OFFSET_DELTA, 0.0, 0.0, 0.0, 1.0};
    EXPECT_EQ(delta.getMeasDelayMsec(), 5);
    delta.setScaleFactor(0.5);
    // The reading is always 2, so the first row shows that both limits are inclusive, the second
    // falls below the minimum and the third exceeds the maximum.
    for (const auto& [lowest, highest, violated] : {std::tuple{2, 2, false}, {3, 9, true}, {0, 1, true}}) {
        delta.setMeasMinLimit(lowest);
        delta.setMeasMaxLimit(highest);
        delta.makeMeas();
        // Emptying the log while testing it keeps one row's message out of the next.
        EXPECT_EQ(!std::exchange(host.log, {}).empty(), violated) << lowest;
    }
    EXPECT_EQ(host.latches["BB: ARB_I_DATA"], 11585U); // point 7: 32767 x 0.5 / sqrt 2
}

TEST(IqDcBias, SetUpAndCleanUpFollowTheFittedHardware)
{
    const std::string biasOn = "DIAG:POW:ALC:SEARCH:BIAS ON";
    const std::string biasOff = "DIAG:POW:ALC:SEARCH:BIAS OFF";
    {
        ScriptedHost host;
        // With this hardware the set-up changes the routing latch; the default host below gets the
        // two modulator latches instead.
        host.hardwareId = "1";
        EXPECT_TRUE(CalTestUtils::iqDcBiasSetup(false, 50));
        EXPECT_TRUE(CalTestUtils::iqDcBiasCleanup(false));
        EXPECT_THAT(host.source.sent, ElementsAre(biasOn, biasOff));
        EXPECT_THAT(host.calls.only({"setLatch"}),
                    ElementsAre(latchWrite(bb::ARB_ROUTING_CNTL, 48303), latchWrite(bb::ARB_ROUTING_CNTL, 48143)));
    }
    ScriptedHost host;
    // One refused command makes the clean-up report failure, but the bias must still be switched
    // off and both latches put back.
    host.source.refused = {"DM:STATE OFF"};
    EXPECT_TRUE(CalTestUtils::iqDcBiasSetup(true, 50));
    EXPECT_FALSE(CalTestUtils::iqDcBiasCleanup(true));
    EXPECT_THAT(host.source.sent, testing::IsSupersetOf({std::string{"DM:STATE ON"}, biasOn, biasOff}));
    EXPECT_THAT(host.calls.only({"setLatch"}),
                ElementsAre(latchWrite(bb::IQ_EXT_IN_MOD_DISABLE, 1), latchWrite(bb::IQ_ARB_MOD_DISABLE, 0),
                            latchWrite(bb::IQ_EXT_IN_MOD_DISABLE, 0), latchWrite(bb::IQ_ARB_MOD_DISABLE, 1)));
}

TEST(IqDcBias, GeneratorPlaysTheTestWaveformAndMakesItOnlyWhenMissing)
{
    const std::string sizeQuery = ":MEM:SIZE? \"WFM1:SINE_TEST_WFM\"";
    ScriptedHost host;
    host.options = {"K2A"};
    // The first size, -1, means the waveform is missing and has to be generated. The second, 800,
    // lets the later set-up skip that.
    host.source.replies[sizeQuery] = {"-1\n", "800\n"};
    EXPECT_TRUE(CalTestUtils::iqDcBiasSetup(true, 35.5));
    EXPECT_TRUE(CalTestUtils::iqDcBiasCleanup(true));
    // The requested scale of 35.5 is applied last, after the waveform has been started at 70 and
    // its phase reset.
    EXPECT_THAT(host.source.sent,
                ElementsAre(sizeQuery, ":RAD:ARB:GEN:TEST:WAV", "RAD:ARB:WAV 'WFM1:SINE_TEST_WFM'",
                            "RAD:ARB:RSC           70", "RAD:ARB:STATE ON", ":RAD:ARB:BAS:FREQ:OFFS:PHASE:RES",
                            "RAD:ARB:RSC         35.5", "DIAG:POW:ALC:SEARCH:BIAS ON", "RAD:ARB:STATE OFF",
                            "DIAG:POW:ALC:SEARCH:BIAS OFF"));

    host.source.sent.clear();
    // Refusing the waveform selection fails the set-up, yet the bias command is still sent.
    host.source.refused = {"RAD:ARB:WAV"};
    EXPECT_FALSE(CalTestUtils::iqDcBiasSetup(true, 35.5));
    EXPECT_THAT(host.source.sent, testing::Each(testing::Not(HasSubstr("GEN:TEST"))));
    EXPECT_THAT(host.source.sent, testing::Contains("DIAG:POW:ALC:SEARCH:BIAS ON"));
}
