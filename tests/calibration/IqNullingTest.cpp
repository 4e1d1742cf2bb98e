// The parts of 301 that the simulator's well-behaved modulator does not reach.

#include "calibration/iq/CalIqRev2.h"
#include "calibration/iq/IqCorrectionTables.h"
#include "framework/support/Latches.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(IqGrid, ARangeIsSpannedAndHeldWithinTheGrid)
{
    constexpr double kGrid[] = {10, 20, 30, 40, 40};
    // In {15, 25} neither bound is on the grid: the first index is that of the 10 below the start,
    // the last that of the 30 above the stop. Bounds beyond the grid are held at index 0 or 4, a
    // stop of 40 takes the first of the two equal elements, and the reversed {35, 15} shrinks to
    // its first index, 2.
    const struct {
        double start;
        double stop;
        int first;
        int last;
    } kCases[] = {{15, 25, 0, 2}, {20, 30, 1, 2}, {20, 20, 1, 1}, {5, 5, 0, 0},
                  {1, 99, 0, 4},  {50, 60, 4, 4}, {35, 40, 2, 3}, {35, 15, 2, 2}};
    for (const auto& each : kCases) {
        const IndexRange range = spanningElements(kGrid, each.start, each.stop);
        EXPECT_EQ(std::pair(range.first, range.last), std::pair(each.first, each.last)) << each.start;
    }
}

TEST(IqBands, EachRevisionHasItsOwnAndSomeIncludeTheirTop)
{
    ScriptedHost host;
    CalIq early{host.fi()};
    CalIqRev2 later{host.fi()};
    // One code per MHz up to 4 GHz, so an expected reference shows its band's shift: 350 MHz reads
    // 350 on the grid and the early routine expects 100, a shift of -250. The same shift would
    // take 100 MHz to -150, which the lower limit holds at 0. Above 4 GHz the grid's last code,
    // 4000, stands.
    constexpr double kChainHz[] = {0.0, 4e9};
    constexpr double kMidCodes[] = {0.0, 4000.0};
    const struct {
        CalIq& routine;
        double hz;
        bool valid;
        std::vector<double> referenceAndFactors;
    } kCases[] = {
        {early, 100e6, true, {0, 1.0, 1.0}},      {early, 350e6, true, {100, 1.5, 1.0}},
        {early, 3.0e9, true, {3750, 2.0, 2.0}},   {early, 3.001e9, true, {3451, 2.0, 2.0}},
        {early, 3.8e9, true, {4095, 3.0, 3.0}},   {early, 6.0e9, true, {4000, 2.0, 2.0}},
        {later, 2.2e9, true, {1950, 1.0, 1.0}},   {later, 3.0e9, true, {2750, 1.0, 1.0}},
        {later, 3.001e9, true, {3001, 1.5, 1.0}}, {later, 4.5e9, true, {4000, 2.0, 1.0}},
        {later, 6.1e9, false, {4000, 9.0, 9.0}},
    };
    for (const auto& each : kCases) {
        // The factors start at 9.0, which no valid band gives, so the 6.1 GHz row shows them left
        // alone while the reference is still written.
        std::vector<double> got{0.0, 9.0, 9.0};
        EXPECT_EQ(each.routine.calIqFreqOptimizations(each.hz, kMidCodes, kChainHz, 0, 4095, got[0], got[1], got[2]),
                  each.valid);
        EXPECT_THAT(got, testing::Pointwise(DoubleNear(1e-6), each.referenceAndFactors)) << each.hz;
    }
    EXPECT_THAT(host.report, HasSubstr("CalIqRev2::calIqFreqOptimizations\nDetails: Invalid frequency."));
}

/// A modulator with a quadrature error alone. Its searches succeed at once; only the check after them sees the error.
class IqRounds : public testing::Test {
protected:
    IqRounds()
    {
        host.latches[rf::ALC_MOD_OFFSET_DAC] = 2048;
        // Read through this at each measurement, so a test may set quadratureVolts after
        // construction.
        host.points["RF: ALC_LOOP_INT"] = [this] { return integratorVolts(); };
    }

    bool null()
    {
        Dac_Setting dac{host.fi(), rf::ALC_MOD_OFFSET_DAC, 2048, 0, 4095, 1};
        AlcOffsetSearch alc{host.fi(), dac};
        CalIq routine{host.fi()};
        return routine.calIqRfOutputSingleFreq(alc.search, searches, failures, false, firstRound, 1.0);
    }

    std::vector<int> failedRounds() const
    {
        return {failures.quadFailures, failures.gainFailures, failures.iOffFailures, failures.qOffFailures};
    }

    double integratorVolts()
    {
        // Only readings with both ARB latches at 42365 are counted. Odd ones, taken by the search,
        // give 0 V; even ones, taken by the check, give quadratureVolts. One reading more or less
        // would swap the two roles.
        const bool atPoint5 = host.latches[bb::ARB_I_DATA] == 42365 && host.latches[bb::ARB_Q_DATA] == 42365;
        return atPoint5 && ++quadratureWalks % 2 == 0 ? quadratureVolts : 0.0;
    }

    ScriptedHost host;
    IqSearches searches{host.fi(), {.quad = 0.01, .gain = 0.01, .offset = 0.01}, 0.0, 1.0};
    IqFailureCounts failures;
    IqFirstRound firstRound;
    double quadratureVolts = 0.0;
    int quadratureWalks = 0;
};

TEST_F(IqRounds, TheToleranceWidensEveryTenRounds)
{
    // 0.014 V passes at once, 0.016 V fails nine rounds and passes in the tenth, and 0.059 V has
    // to wait for the twentieth.
    const std::pair<double, int> kFailedRounds[] = {{0.014, 0}, {0.016, 9}, {0.059, 19}};
    for (const auto& [volts, failed] : kFailedRounds) {
        quadratureVolts = volts;
        // An odd count left by the previous case would show the error to the search instead of the
        // check.
        quadratureWalks = 0;
        failures = {};
        EXPECT_TRUE(null());
        EXPECT_THAT(failedRounds(), ElementsAre(failed, 0, 0, 0));
    }
}

TEST_F(IqRounds, EndAfterTwentyFiveAndPutTheAveragingBack)
{
    quadratureVolts = 0.061;
    EXPECT_FALSE(null());
    EXPECT_THAT(failedRounds(), ElementsAre(25, 0, 0, 0));
    EXPECT_THAT(host.report, HasSubstr("tolerance criterion was not satisfied."));
    // The log proves that the averaging had been raised to 512, without which finding 16
    // afterwards would show nothing.
    EXPECT_THAT(host.log, HasSubstr("Num QOff Avgs:      512\n"));
    EXPECT_EQ(searches[IQ_Q_OFFSET].getMeasNumAverages(), 16);
    EXPECT_EQ(host.latches[rf::ALC_SPEEDUP], 1U);
}

TEST_F(IqRounds, ASearchLeftOutOfTheFirstRoundDoesNotMoveItsDac)
{
    firstRound = {.runQuad = false};
    EXPECT_TRUE(null());
    EXPECT_EQ(host.calls.count("setLatch(\"BB: QUAD_DAC"), 0);
    EXPECT_EQ(host.calls.count("setLatch(\"BB: KEST_I_OFFSET_DAC"), 1);
}

TEST_F(IqRounds, ARoundThatEndsNearTheRailIsRepeatedAfterRecentring)
{
    host.points["RF: ALC_LOOP_INT"] = [this] {
        // Once the first round has been judged the integrator jumps by 9 V. At 0.05 V per code it
        // takes 180 codes to bring it back to 0, hence 2048 + 180 = 2228. The second loop must
        // follow although the first found no error.
        const bool roundJudged = host.log.find("ExitCriterion:") != std::string::npos;
        return (roundJudged ? 9.0 : 0.0) - 0.05 * (host.latches[rf::ALC_MOD_OFFSET_DAC] - 2048.0);
    };
    EXPECT_TRUE(null());
    EXPECT_NEAR(host.latches[rf::ALC_MOD_OFFSET_DAC], 2228, 3);
    EXPECT_THAT(host.log, HasSubstr("Loop Number:        2\n"));
}

TEST_F(IqRounds, ARailedIntegratorShowsNoErrorsButIsNoPass)
{
    // A constant reading makes the difference between any two points 0, which looks like a perfect
    // null. The failure has to come from the level itself.
    host.points["RF: ALC_LOOP_INT"] = [] { return 12.0; };
    EXPECT_FALSE(null());
    EXPECT_EQ(failures.alcFailures, 1);
    EXPECT_EQ(host.calls.count("setLatch(\"BB: QUAD_DAC"), 0);
}

} // namespace
