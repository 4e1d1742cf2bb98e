/*
 * Drives the DAC searches that bring a test point to a target voltage, and the nulling routines
 * that use such searches. The scripted test point computes its voltage from the latch under test,
 * which closes the loop: a trial code written by the search changes the next reading. A search
 * ends on target, on a near miss with a warning, or in failure, and the tests check the reported
 * values, the code left in the latch and the log for these outcomes.
 */
#include "framework/measure/DacSearch.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <cmath>

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

namespace {

/// Makes the point read 10 mV a code, and 0 V at `nullCode`.
void wire(ScriptedHost& host, const char* latch, const char* point, double nullCode)
{
    // Starts the DAC at code 2000, so a search has to move unless the null happens to lie there.
    host.latches[latch] = 2000;
    // The closure refers to the host and keeps the latch name as a pointer, so both must outlive
    // the last reading. With the null at 1000, code 2000 reads (2000 - 1000) / 100 = 10 V.
    host.points[point] = [&host, latch, nullCode] { return (host.latches[latch] - nullCode) / 100; };
}

// Shared base for the searches below. Being constant, it is not altered by at, to, within or from,
// whose results are used directly.
constexpr DacSearch kSearch{.name = "Search", .latch = "DAC", .lower = 0, .upper = 5000, .delayMsec = 400};

} // namespace

TEST(DacSearch, ReadsThenAnnouncesThenSearches)
{
    ScriptedHost host;
    host.flags["LogfileEnable"] = "MEDIUM";
    wire(host, "DAC", "POINT", 1000);
    // Code 2000 reads 10 V, which is 1 V short. At 10 mV a code that is 100 codes, so a single
    // step to 2100 reaches 11 V.
    EXPECT_TRUE(searchDac(*host.fi(), kSearch.at("POINT").to(11).within(0.001), "To %g V", 11.0));
    // The starting point is measured at the code already in the latch, without writing it first,
    // and the message is logged between this reading and the first step.
    EXPECT_THAT(host.calls.only({"readLatch", "setLatch", "delayMsec", "readAbusPoint", "writeLogfile"}),
                ElementsAre(R"(readLatch("DAC"))", "delayMsec(400)", R"(readAbusPoint("POINT", 1024, 20))",
                            R"(writeLogfile("To 11 V"))", R"(setLatch("DAC", 2100))", "delayMsec(400)",
                            R"(readAbusPoint("POINT", 1024, 20))"));
}

TEST(DacSearch, GivenStartIsNotReadAndWithoutAParkCodeTheLastTrialStays)
{
    ScriptedHost host;
    wire(host, "DAC", "POINT", 1000);
    // At the upper limit of 5000 the point reads (5000 - 1000) / 100 = 40 V, so 99 V is out of
    // reach and the search runs into its maximum.
    const auto outcome = searchDac(*host.fi(), kSearch.from(2000).at("POINT").to(99).within(0.001), "Too high");
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.errorFlag, OFFSET_AT_MAXIMUM);
    EXPECT_EQ(host.calls.count("readLatch"), 0);
    EXPECT_GE(host.latches["DAC"], 4999U);
}

TEST(DacSearch, TwoFailuresDoNotCancel)
{
    // Plain subtraction would turn two failures into 0, which looks like perfect agreement, so the
    // failure value is returned instead. One failure stands out by itself: 1 - (-999) = 1000.
    EXPECT_EQ(searchDifference(kFailedSearch, kFailedSearch), -999);
    EXPECT_EQ(searchDifference(1, kFailedSearch), 1000);
    EXPECT_EQ(searchDifference(2, 2), 0);
}

TEST(Nulling, IntegratorDriversReportTheNullAWarningOrTheParkedDac)
{
    // Each row names a routine, its wiring and the expected outcome. A null at 1500.25 falls
    // between two codes: 1501 reads 0.75 / 100 = 0.0075 V, which is reported with a result of
    // false but without parking the DAC. After a failure the DAC is parked, at 0 or 4095 depending
    // on the routine, and the voltage is reported as -15, which is a marker and not a reading.
    const struct {
        bool (*zero)(int&, double&);
        const char* board;
        const char* latch;
        const char* point;
        double nullCode;
        bool result;
        int dac;
        double volts;
        uint32_t speedUp; ///< 7 when it was not written
    } cases[] = {
        {CalTestUtils::zeroIntOutVoltage, "RF", rf::SYNTH_PRETUNE_DAC, "RF: INT_OUTPUT", 1500, true, 1500, 0, 7},
        {CalTestUtils::zeroIntOutVoltage, "RF", rf::SYNTH_PRETUNE_DAC, "RF: INT_OUTPUT", 1500.25, false, 1501, 0.0075,
         7},
        {CalTestUtils::zeroIntOutVoltage, "RF", rf::SYNTH_PRETUNE_DAC, "RF: INT_OUTPUT", 5000, false, 0, -15, 7},
        {CalTestUtils::zeroLoopInt, "RF", rf::ALC_MOD_OFFSET_DAC, "RF: ALC_LOOP_INT", 700, true, 700, 0, 1},
        {CalTestUtils::zeroLoopInt, "MW", rf::ALC_MOD_OFFSET_DAC, "MW: INT_OUT", 700, true, 700, 0, 1},
        {CalTestUtils::zeroLoopInt, "RF", rf::ALC_MOD_OFFSET_DAC, "RF: ALC_LOOP_INT", 500, false, 4095, -15, 0},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(std::string{expected.point} + " " + std::to_string(expected.nullCode));
        ScriptedHost host;
        host.boards = {expected.board};
        // Both latches start at 7, a value the routines are not expected to write, so an untouched
        // latch can be told from one set to 0 or 1.
        host.latches = {{rf::ALC_SPEEDUP, 7}, {mw::ALC_SPEEDUP_L, 7}};
        wire(host, expected.latch, expected.point, expected.nullCode);

        // Starting values of -1 match no row, so the checks prove that both outputs were written.
        int dac = -1;
        double volts = -1;
        EXPECT_EQ(expected.zero(dac, volts), expected.result);
        EXPECT_EQ(dac, expected.dac);
        EXPECT_EQ(host.latches[expected.latch], static_cast<uint32_t>(expected.dac));
        EXPECT_NEAR(volts, expected.volts, 1e-12);
        EXPECT_EQ(host.latches[rf::ALC_SPEEDUP], expected.speedUp);
        // The MW speed-up latch is cleared when that board is fitted and must not be touched
        // otherwise.
        EXPECT_EQ(host.latches[mw::ALC_SPEEDUP_L], host.boards.contains("MW") ? 0U : 7U);
        // The failure text belongs to the -15 rows alone; a near miss must not produce it.
        EXPECT_EQ(host.log.find("Iteration failed....") != std::string::npos, expected.volts == -15);
    }
}

TEST(Nulling, IqIntegratorIsNulledOrItsDacParked)
{
    ScriptedHost host;
    wire(host, bb::KEST_Q_OFFSET_DAC, "BB: ADC_INT_Q", 33000);
    CalTestUtils::zeroIQIntOffset('Q');
    EXPECT_EQ(host.latches[bb::KEST_Q_OFFSET_DAC], 33000U);
    EXPECT_THAT(host.calls.all(), Contains(R"(readAbusPoint("BB: ADC_INT_Q", 20, 256))"));

    // A null code of NAN makes each reading NaN, which no tolerance test can accept, so the search
    // has to fail and park the DAC at 0.
    wire(host, bb::KEST_I_OFFSET_DAC, "BB: ADC_INT_I", NAN);
    CalTestUtils::zeroIQIntOffset('I');
    EXPECT_EQ(host.latches[bb::KEST_I_OFFSET_DAC], 0U);
    EXPECT_THAT(host.log, EndsWith("Iteration failed....\nSetting BB: KEST_I_OFFSET_DAC to 0.\n"));
}

TEST(Nulling, CarrierSearchLeavesTheDacAtItsLastTrial)
{
    ScriptedHost host;
    uint32_t lastTrial = 0;
    host.latches[bb::KEST_I_OFFSET_DAC] = 32768;
    host.points["BB: ABUS_VECTOR_BRD_OUT"] = [&] {
        // Remembers the code at the latest reading, so that a write made after it would show up in
        // the comparison below.
        lastTrial = host.latches[bb::KEST_I_OFFSET_DAC];
        // A parabola with its minimum of 0 at code 30000; the start at 32768 reads about 7.7.
        return std::pow((lastTrial - 30000.0) / 1000, 2);
    };
    CalTestUtils::minimizeOxbRF('I');
    EXPECT_NEAR(lastTrial, 30000, 2);
    // The latch keeps the last code tried, which may lie a code or two from the true minimum.
    EXPECT_EQ(host.latches[bb::KEST_I_OFFSET_DAC], lastTrial);
    EXPECT_THAT(host.calls.all(), Contains(R"(readAbusPoint("BB: ABUS_VECTOR_BRD_OUT", 5, 64))"));
    EXPECT_THAT(host.log, HasSubstr("FindMinMax Iteration - BB: KEST_I_OFFSET_DAC"));
}
