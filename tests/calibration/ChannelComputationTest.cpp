// The channel correction's computations: the transforms, and the plan of the RF bands.

#include "calibration/channel/RfBand.h"
#include "calibration/channel/SpectrumTransforms.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <complex>
#include <numbers>

using std::numbers::pi;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::Pointwise;

using Values = std::vector<double>;

TEST(SpectrumTransforms, ShapeACurve)
{
    // Three values become five, with the first in the middle, so the buffer needs room for twice
    // the count less one. The 9 behind them must stay untouched.
    Values values{1, 2, 3, 0, 0, 9};
    shiftAndSymetricMirror(values, 3);
    EXPECT_THAT(values, ElementsAre(3, 2, 1, 2, 3, 9));

    values = {1, 2, 3, 0, 0};
    // The mirrored half changes its sign, but the middle value stays 1.
    shiftAndAsymetricMirror(values, 3);
    EXPECT_THAT(values, ElementsAre(-3, -2, 1, 2, 3));

    values = {1, 2, 4, 8};
    // The centre of an even count is the upper of the two middle values, here the 4 at index 2.
    normalizeToCenter(values);
    EXPECT_THAT(values, ElementsAre(0.25, 0.5, 1, 2));

    values = {0, 20};
    convertDBmToVrms(values);
    EXPECT_THAT(values, Pointwise(DoubleNear(1e-12), Values{0.224, 2.24}));

    // Filled with 9 so that the zeros in the result prove to be written. An impulse at index 2
    // gives 2 / (pi d) at an odd distance d and 0 at an even one.
    values.assign(6, 9.0);
    linHilbert(Values{0, 0, 1, 0, 0, 0}, values);
    EXPECT_THAT(values, Pointwise(DoubleNear(1e-12), Values{0, -2 / pi, 0, 2 / pi, 0, 2 / (3 * pi)}));
}

TEST(PhaseApproximation, FindsThePhaseOfAnEcho)
{
    const ScriptedHost host;
    constexpr int kPoints = 101;
    Values magnitudes;
    Values truth;
    double moment = 0.0;
    double spread = 0.0;
    for (int k = 0; k < kPoints; ++k) {
        // An echo of 5 % that turns twice over the 101 points. At k = 50 it has made one whole
        // turn and the phase is 0.
        const std::complex<double> response = 1.0 + std::polar(0.05, -4 * pi * k / 100);
        magnitudes.push_back(std::abs(response));
        truth.push_back(std::arg(response));
        // Since k - 50 sums to zero, moment / spread is the least-squares slope of the true phase.
        moment += (k - 50) * truth[k];
        spread += (k - 50) * (k - 50);
    }
    Values phases(kPoints);
    ASSERT_TRUE(phaseApproximation(magnitudes, phases));
    // The true phase is odd about the middle, so its line passes through 0 there.
    for (int k = 25; k <= 75; ++k) {
        EXPECT_NEAR(phases[k], truth[k] - moment / spread * (k - 50), 0.005) << k;
    }
}

TEST(PhaseApproximation, ContinuesTheCurveWithItsEndRatiosFading)
{
    const ScriptedHost host;
    Values phases(3);
    // The three values grow to nine: 0.1875, 0.25, 0.5, 1, 2, 4, 8, 16, 24. Rows 0 and 7 of the
    // log show two of them as the logarithm of their ratio to the peak.
    ASSERT_TRUE(phaseApproximation(Values{1, 2, 4}, phases));
    // Upwards by 2, 2 and 1.5 to the peak of 24; downwards by 0.5, 0.5 and 0.75 to 0.1875.
    EXPECT_THAT(host.log, HasSubstr("   0\t-4.852030\t")); // ln(1 / 128)
    EXPECT_THAT(host.log, HasSubstr("   7\t-0.405465\t")); // ln(16 / 24)
}

TEST(PhaseApproximation, RefusesWhatHasNoPhase)
{
    for (const Values& magnitudes : {Values{1}, Values(351, 1.0), Values{1, 0, 1}, Values{1, -1}, Values{1, NAN}}) {
        // A new host for each row, so that an earlier row's error cannot satisfy the check of the
        // log.
        const ScriptedHost host;
        Values phases(magnitudes.size());
        EXPECT_FALSE(phaseApproximation(magnitudes, phases));
        EXPECT_THAT(host.log, HasSubstr("Error encountered"));
    }
}

TEST(RfBandPlan, GivesEachBandItsCentreAndLimits)
{
    ScriptedHost host;
    host.source.replies["FREQ:CENT? MAX"] = {"+3E9\n"};
    host.arrays["BB: RF FLATNESS BANDS FREQ KHZ"] = {180e3, 1e6, 1e6, 1e6, 1e6, 1e6, 3000001, 4e6, 5e6, 6e6};
    for (int band = 0; band < 10; ++band) {
        host.arrays["BB: RF FLATNESS INDEX " + std::to_string(band)] = {2950e3, 3050e3, 5e3};
    }
    host.arrays["BB: RF FLATNESS INDEX 0"] = {100e3, 190e3, 10e3};
    host.arrays["BB: RF FLATNESS INDEX 9"] = {4950e3, 6050e3, 5e3};

    for (const auto pass : {RfBandPlan::Pass::Coarse, RfBandPlan::Pass::Fine}) {
        const bool fine = pass == RfBandPlan::Pass::Fine;
        RfBandPlan plan{pass};
        ASSERT_TRUE(plan.load());
        std::vector<RfBand> bands;
        while (const auto band = plan.next()) {
            bands.push_back(*band);
        }
        // Bands above the source's 3 GHz are handed out as well; a caller has to ask isInRange
        // before it measures in one.
        ASSERT_EQ(bands.size(), 10U);
        EXPECT_THAT(bands[0], FieldsAre(0, 100e6, 10e6, 10, fine ? 150e6 : 100e6, 179.999e6));
        // Point 5 of a grid that starts at 100 MHz in steps of 10 MHz, not the 145 MHz halfway
        // between its ends.
        EXPECT_EQ(bands[0].centreHz(), 150e6);
        EXPECT_THAT(bands[9], FieldsAre(9, 4950e6, 5e6, 221, 5e9, fine ? 6e9 : 6050e6));
        EXPECT_TRUE(plan.isInRange(bands[6]));
        EXPECT_FALSE(plan.isInRange(bands[9]));

        // Readings stay on their band's side of the border at 3 GHz. In band 9, by contrast, 4990
        // MHz is left alone although the band begins at 5 GHz.
        EXPECT_EQ(bands[6].detectorHz(3010e6), 3e9);
        EXPECT_EQ(bands[7].detectorHz(2990e6), 3000001e3);
        EXPECT_EQ(bands[7].detectorHz(3010e6), 3010e6);
        EXPECT_EQ(bands[9].detectorHz(4990e6), 4990e6);
    }
}

TEST(RfBand, KeepsThePointBeforeWithinReachOfANewCarrier)
{
    const RfBand band{.number = 1, .startHz = 940e6, .stepHz = 20e6, .points = 20, .lowHz = 1e9, .highHz = 1.25e9};
    // The point lies 60 MHz below the lowest carrier, but the offset stops at 50 MHz.
    EXPECT_THAT(band.tuningFor(940e6, 0.5e9), FieldsAre(1e9, -50e6, false));
    EXPECT_THAT(band.tuningFor(1050e6, 1e9), FieldsAre(1e9, 50e6, false));
    EXPECT_THAT(band.tuningFor(1070e6, 1e9), FieldsAre(1100e6, -30e6, true));
    // The point before is 1040 MHz, which is 60 MHz from a carrier at 1100 MHz but 40 MHz from
    // 1080 MHz. In the row above it is 1050 MHz, just within 50 MHz of 1100 MHz.
    EXPECT_THAT(band.tuningFor(1060e6, 1e9), FieldsAre(1080e6, -20e6, true));
    EXPECT_THAT(band.tuningFor(1240e6, 1180e6), FieldsAre(1250e6, -10e6, true));
    EXPECT_THAT(band.tuningFor(1280e6, 1180e6), FieldsAre(1250e6, 30e6, false));
    // Lowering a carrier that lies far below the point would never bring it within reach.
    EXPECT_THAT(band.tuningFor(1200e6, 0.5e9), FieldsAre(1e9, 200e6, true));
}
