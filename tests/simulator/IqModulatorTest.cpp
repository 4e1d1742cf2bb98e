/*
 * Feeds a built-in sine through an I/Q modulator with known gain, phase and offset errors, then
 * compares the resulting tones with the levels that theory predicts.
 */
#include "simulator/circuits/baseband/IqModulator.h"

#include "tests/support/Rig.h"

#include <cmath>
#include <numbers>

TEST(IqModulator, ItsErrorsGiveTheTextbookImageAndCarrierLeak)
{
    sim::Profile instrument = profile("vector");
    instrument.errors = {{"iq_gain", {0.01, ""}}, {"quadrature_deg", {2.0, ""}}, {"i_offset_mv", {5.0, ""}}};
    Rig rig{instrument};
    rig.scpi("RAD:ARB:GEN:TEST:WAV;RAD:ARB:WAV 'WFM1:SINE_TEST_WFM';RAD:ARB:STAT ON");

    std::map<double, double> milliwatts;
    for (const sim::Tone& tone : rig.instrument.circuit<sim::IqModulator>().output()) {
        // Rounding to whole hertz makes the offset from 1 GHz an exact map key.
        milliwatts[std::round(tone.hz - 1e9)] = tone.milliwatts;
    }
    const auto dbc = [&](double offsetHz) { return sim::toDb(milliwatts.at(offsetHz) / milliwatts.at(500e3)); };

    // One degree in radians, half of the 2 degree quadrature error.
    const double halfAngle = std::numbers::pi / 180.0;
    EXPECT_NEAR(dbc(-500e3), sim::toDb(0.01 * 0.01 + halfAngle * halfAngle), 0.01);
    // 5 mV against 0.64 V is about -42.1 dB.
    EXPECT_NEAR(dbc(0.0), 20.0 * std::log10(0.005 / 0.64), 0.5); // the sine's amplitude is about 0.64 V
}
