/*
 * Records the multiplier's output with the gain DAC at 0 and at 4095, and the difference between
 * the two. Both readings are made at one frequency with the same attenuation, so the DAC is the
 * one setting that differs between them.
 */
#include "selftest/microwave/multiplier/TestMwMultGainDac.h"

#include "framework/support/Hardware.h"
#include "framework/support/Latches.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/MwSettleWaits.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{mw::MULT20_ATTEN1, mw::MULT20_ATTEN2, mw::MULT20_GAIN_DAC};

double outputAt(FirmwareInterface& fi, int gainDac)
{
    // The attenuators are written again for each reading, so neither reading depends on what ran
    // before it.
    setLatches(
        fi, {{mw::MULT20_ATTEN1, kAttenuator8Db}, {mw::MULT20_ATTEN2, kAttenuator8Db}, {mw::MULT20_GAIN_DAC, gainDac}});
    waitUntilSettled(fi, kMwMultiplierGainWait, mw_point::MULT20_OUTP);
    return readPoint(fi, mw_point::MULT20_OUTP);
}

} // namespace

int TestMwMultGainDac::run()
{
    const SavedLatches saved{latchList};
    m_fi->setOutputFrequency(10.1e9); // the DAC has no effect up to 10 GHz

    return runPasses(*this, [&](Pass& pass) {
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, kMwReferenceCelsius);

        const double minimum = pass.record(0, "Gain DAC Minimum", box.term(-0.182), [&] { return outputAt(*m_fi, 0); });
        const double maximum =
            pass.record(1, "Gain DAC Maximum", box.term(-1.78), [&] { return outputAt(*m_fi, 4095); });
        // The coefficient agrees with those of the two ends: -1.78 - (-0.182) = -1.598, close to
        // -1.6.
        pass.record(2, "Gain DAC Delta", box.term(-1.6), [&] { return maximum - minimum; });
    });
}
