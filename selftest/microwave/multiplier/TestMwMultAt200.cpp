/*
 * Runs the shared attenuator procedure on the second attenuator at 4 GHz, reading the output
 * detector while the first attenuator stays fixed.
 */
#include "selftest/microwave/multiplier/TestMwMultAt200.h"

#include "framework/support/Latches.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/multiplier/AttenuatorSteps.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{mw::MULT20_ATTEN1, mw::MULT20_ATTEN2};

// No temperature threshold is given, so the small steps keep their terms throughout. The 16 dB
// step waits 300 + 100 ms before the detector is read.
constexpr AttenuatorSteps kAttenuator{
    .latch = mw::MULT20_ATTEN2,
    .detector = mw_point::MULT20_OUTP,
    .waitMsec = 300,
    .reference = {0, "AT200 Output Power", -1.4},
    .steps = {{
        {1, "AT200 .5 dB Step", 0.0283},
        {2, "AT200 1 dB Step", 0.07},
        {3, "AT200 2 dB Step", 0.173},
        {4, "AT200 4 dB Step", 0.41},
        {5, "AT200 8 dB Step", 0.722},
        {6, "AT200 16 dB Step", 1.135},
    }},
    .eightMinusFour = {7, "AT200 8-4 dB Delta", 0.312},
    .sixteenMinusEight = {8, "AT200 16-8 dB Delta", 0.413},
};

} // namespace

int TestMwMultAt200::run()
{
    const SavedLatches saved{latchList};
    m_fi->setOutputFrequency(4e9);
    // The passes don't write this attenuator, so the 8 dB set here holds for all of them.
    m_fi->setLatch(mw::MULT20_ATTEN1, kAttenuator8Db);

    return runPasses(*this, [&](Pass& pass) { recordAttenuatorSteps(pass, *m_fi, kAttenuator); });
}
