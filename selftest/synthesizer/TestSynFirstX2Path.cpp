/*
 * Measures the level behind the doubler first with the loop opened and the path latches set by
 * hand, then at three frequencies with the loop closed. testRFOff() leaves the loop open, so
 * measureFreqBand() closes it again before it tunes. Both kinds of reading are taken at the same
 * detector point.
 */
#include "selftest/synthesizer/TestSynFirstX2Path.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Interrupts.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"
#include "selftest/synthesizer/SynthesizerLoop.h"

namespace {

// The test writes loop latches as well as path latches, so both groups have to be saved.
constexpr auto latchList = joinLatches(kSynthLoopLatches, kSynthPathLatches);

} // namespace

int TestSynFirstX2Path::run()
{
    const SavedInOrder<SavedFrequency, SavedLatches> saved{*m_fi, latchList};

    return runPasses(*this, [&](Pass& pass) {
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, 38.3);

        pass.record(0, "First X2 Multiplier Off", [&] { return testRFOff(); });
        pass.record(1, "1500 to 1900 MHz", box.term(+0.101), [&] { return measureFreqBand(1'899'999e3); });
        pass.record(2, "1900 to 2400 MHz", box.term(+0.179), [&] { return measureFreqBand(2'399'999e3); });
        pass.record(3, "2400 to 3000 MHz", box.term(+0.182), [&] { return measureFreqBand(2'999'999e3); });
        // Ends the pass with the loop closed, whichever record came last.
        m_fi->setLatch(rf::SYNTH_OPEN_LOOP_MUX, kSynthLoopNormal);
    });
}

double TestSynFirstX2Path::measureFreqBand(double pathHz)
{
    const bool valid = pathHz >= 1.5e9 && pathHz < 3e9;
    if (!valid) {
        logError("TestSynFirstX2Path::measureFreqBand",
                 "Passed frequency %f invalid for test.\nShould be 1500MHz <= freq < 3000MHz.\n", pathHz);
        return 0.0;
    }
    // An output frequency that every instrument has, with or without a frequency option.
    const double boxHz = pathHz * 0.25;
    logText(MEDIUM, "Setting box frequency to %f.\nSynthesizer VCO frequency is %f.\n", boxHz, pathHz * 0.5);
    m_fi->setLatch(rf::SYNTH_OPEN_LOOP_MUX, kSynthLoopNormal);
    m_fi->setOutputFrequency(boxHz);
    return readPathDetector(*m_fi, pathHz, "RF: MULT_OUTPUT");
}

double TestSynFirstX2Path::testRFOff()
{
    logText(MEDIUM, "Setting box frequency to 1GHz.\nSynthesizer VCO frequency is 1GHz.\n");
    // The loop has to be closed while the VCO is brought to 1 GHz and the integrator is nulled.
    // Only then can it be opened without the VCO losing its place.
    m_fi->setLatch(rf::SYNTH_OPEN_LOOP_MUX, kSynthLoopNormal);
    m_fi->setOutputFrequency(1e9);

    // The doubler is in the loop's feedback. Without it the pretune DAC alone has to hold the VCO in place.
    maskInterrupts(*m_fi, InterruptMask::WithoutSynthesizer);
    nullIntegrator();
    m_fi->setLatch(rf::SYNTH_OPEN_LOOP_MUX, kSynthLoopOpen);

    logText(MEDIUM, "RF: SYNTH_FILTER to 70, RF: SYNTH_DIVIDER to 116\n");
    // These latches change the path inside the feedback, so they are written only once the loop is
    // open.
    setLatches(*m_fi, {{rf::SYNTH_FILTER, 70}, {rf::SYNTH_DIVIDER, 116}});
    m_fi->delayMsec(500);
    return readPoint(*m_fi, "RF: MULT_OUTPUT");
}
