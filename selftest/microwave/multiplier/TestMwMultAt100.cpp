/*
 * Runs the shared attenuator procedure on the first attenuator at 4 GHz, with the switch turned to
 * the input detector for the whole test.
 */
#include "selftest/microwave/multiplier/TestMwMultAt100.h"

#include "framework/support/Latches.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/multiplier/AttenuatorSteps.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{mw::MULT20_ATTEN1, mw::MULT20_SW};

// At a box temperature of 41 degrees or below, the 0.5, 1 and 2 dB steps are recorded with a
// coefficient of 0.
constexpr AttenuatorSteps kAttenuator{
    .latch = mw::MULT20_ATTEN1,
    .detector = mw_point::MULT20_INP,
    .waitMsec = 200,
    .reference = {0, "AT100 Input Power", 0.26},
    .steps = {{
        {1, "AT100 .5 dB Step", -0.0105},
        {2, "AT100 1 dB Step", -0.018},
        {3, "AT100 2 dB Step", -0.037},
        {4, "AT100 4 dB Step", -0.081},
        {5, "AT100 8 dB Step", -0.14},
        {6, "AT100 16 dB Step", -0.211},
    }},
    .eightMinusFour = {7, "AT100 8-4 dB Delta", -0.058},
    .sixteenMinusEight = {8, "AT100 16-8 dB Delta", -0.07},
    .smallStepTermsAboveCelsius = 41.0,
};

} // namespace

int TestMwMultAt100::run()
{
    const SavedLatches saved{latchList};
    m_fi->setOutputFrequency(4e9);
    // Set once, after the frequency; the shared procedure writes the attenuator latch and relies
    // on this switch position in every pass.
    m_fi->setLatch(mw::MULT20_SW, kSwitchToInputDetector);

    return runPasses(*this, [&](Pass& pass) { recordAttenuatorSteps(pass, *m_fi, kAttenuator); });
}
