/*
 * Runs recoverAlcOffset against a scripted integrator and checks the outcome, the code left in the
 * latch and the reported text. Each test hands recover() a curve of voltage over DAC code. Search
 * and curve meet in one latch, so every code written changes the next reading. The host lasts for
 * one whole test, so its log and report build up from call to call.
 */
#include "calibration/iq/AlcRecovery.h"

#include "framework/measure/Abus_Meas.h"
#include "framework/measure/Dac_Setting.h"
#include "framework/support/Latches.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace {

using testing::HasSubstr;

class AlcRecoveryTest : public testing::Test {
protected:
    /// The search remembers code 2048, and the DAC stands at 1000.
    AlcRecovery recover(const std::function<double(double code)>& volts)
    {
        host.latches[rf::ALC_MOD_OFFSET_DAC] = 1000;
        host.points["RF: ALC_LOOP_INT"] = [&] { return volts(code()); };
        Dac_Setting dac{host.fi(), rf::ALC_MOD_OFFSET_DAC, 2048, 0, 4095, 1};
        Abus_Meas integrator{host.fi(), "RF: ALC_LOOP_INT", 0.0, 1, Averages{16}, PeriodUsec{1}};
        MinimizeOffset_Iteration search{
            host.fi(), "Offset", &dac, &integrator, {.initialSetting = 2048, .desiredMeas = 0.0, .tolerance = 0.15}};
        return recoverAlcOffset(*host.fi(), search, "Caller");
    }

    double code() { return host.latches[rf::ALC_MOD_OFFSET_DAC]; }
    bool swept() const { return host.log.find("alcModOffsetDac") != std::string::npos; }

    /// An integrator that leaves its one rail only near `centre`, so that a search from afar finds no slope.
    static auto notchAt(double centre)
    {
        // With the notch at 2060, code 2048 reads 0.6 V while 1000 reads 12 V; at 1010 it is the
        // other way round; at 400 both starting codes sit on the rail.
        return [=](double code) { return std::abs(code - centre) > 100.0 ? 12.0 : (centre - code) * 0.05; };
    }

    ScriptedHost host;
};

TEST_F(AlcRecoveryTest, StartsFromTheRememberedCodeThenFromThePresentOne)
{
    for (const double centre : {2060.0, 1010.0}) {
        EXPECT_EQ(recover(notchAt(centre)), AlcRecovery::Recovered);
        // The tolerance of 0.15 V on a slope of 0.05 V per code allows 3 codes.
        EXPECT_NEAR(code(), centre, 3.0);
        EXPECT_FALSE(swept());
    }
}

TEST_F(AlcRecoveryTest, SweepsWhenNeitherLeadsAnywhere)
{
    EXPECT_EQ(recover(notchAt(400.0)), AlcRecovery::Recovered);
    EXPECT_NEAR(code(), 400.0, 3.0);
    EXPECT_TRUE(swept());
}

TEST_F(AlcRecoveryTest, ReportsAnIntegratorThatStaysOutOfReach)
{
    for (const double volts : {12.0, 5.0, std::nan("")}) {
        // Otherwise the previous row's report would satisfy the check.
        host.report.clear();
        EXPECT_EQ(recover([=](double) { return volts; }), AlcRecovery::OutOfReach) << volts;
        EXPECT_THAT(host.report, HasSubstr("Caller\nDetails: The ALC Adjustment failed at the current RF frequency."));
    }
}

TEST_F(AlcRecoveryTest, AFailedSearchWithinTheWorkingRangeIsNotReportedAsLowPower)
{
    EXPECT_EQ(recover([](double) { return 1.0; }), AlcRecovery::SearchFailed);
    EXPECT_THAT(host.report, testing::Not(HasSubstr("The ALC Adjustment failed")));
}

} // namespace
