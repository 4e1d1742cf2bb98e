/*
 * Nulls the integrator at 1 GHz to find the pretune code that suits the VCO, then checks the two
 * detector bits in lock and with the code shifted down and up. The lock check comes first because
 * both unlock checks leave the loop open. The nulled code is the centre for both shifts and is
 * written back after the last pass.
 */
#include "selftest/synthesizer/TestSynPllUnlockDet.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/Interrupts.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"
#include "selftest/synthesizer/SynthesizerLoop.h"

namespace {

// In "RF: INT_CONDITION".
constexpr uint32_t kNotOver = 0x08;
// A set bit means that the detector is quiet, so 0x18 under the mask is the locked state and a
// cleared bit is an alarm.
constexpr uint32_t kNotUnder = 0x10;
constexpr uint32_t kNeither = kNotOver | kNotUnder;

constexpr int kDetuneCodes = 100;

} // namespace

int TestSynPllUnlockDet::run()
{
    const SavedInOrder<SavedFrequency, SavedLatches> saved{*m_fi, kSynthLoopLatches};

    // Declared outside the passes because the code is needed again to restore the loop after them.
    int dac = 0;
    const int result = runPasses(*this, [&](Pass& pass) {
        pass.progress(0);
        m_fi->setOutputFrequency(1e9);
        maskInterrupts(*m_fi, InterruptMask::WithoutSynthesizer);
        // A previous pass ends with the loop open and the DAC detuned, so the loop is closed here
        // before the integrator is nulled.
        m_fi->setLatch(rf::SYNTH_OPEN_LOOP_MUX, kSynthLoopLockTest);
        dac = nullIntegrator();

        pass.record(0, "PLL Locked", [&] { return condition_PllLocked(); });
        pass.progress(1, 3);
        pass.record(1, "PLL Under", [&] { return condition_PllUnlock(dac, Direction::Down) == Condition::Under; });
        pass.progress(2, 3);
        pass.record(2, "PLL Over", [&] { return condition_PllUnlock(dac, Direction::Up) == Condition::Over; });
        pass.progress(3, 3);
    });

    // The loop must be back in lock before its interrupts are enabled again.
    setLatches(*m_fi, {{rf::SYNTH_PRETUNE_DAC, dac}, {rf::SYNTH_OPEN_LOOP_MUX, kSynthLoopNormal}});
    return result;
}

bool TestSynPllUnlockDet::condition_PllLocked()
{
    m_fi->setLatch(rf::SYNTH_OPEN_LOOP_MUX, kSynthLoopLockTest);
    m_fi->delayMsec(1000);
    return (m_fi->readLatch(rf::INT_CONDITION) & kNeither) == kNeither;
}

TestSynPllUnlockDet::Condition TestSynPllUnlockDet::condition_PllUnlock(int pretuneDac, Direction direction)
{
    // With a nulled code of 2000 the DAC goes to 1900 or 2100. The open loop cannot correct the
    // shift.
    const int detuned = pretuneDac + (direction == Direction::Up ? kDetuneCodes : -kDetuneCodes);
    logText(MEDIUM, "Setting Pretune DAC to %d.\n", detuned);
    setLatches(*m_fi, {{rf::SYNTH_PRETUNE_DAC, detuned}, {rf::SYNTH_OPEN_LOOP_MUX, kSynthLoopOpen}});
    m_fi->delayMsec(1000);

    // The bits are active low: a reading of 0x08 has the under bit cleared, which gives Under.
    // Neither and Both fail either check in run(), and the log tells them apart.
    switch (m_fi->readLatch(rf::INT_CONDITION) & kNeither) {
    case kNotOver:
        logText(MEDIUM, "SYNTH_PD_UNDER_L = 0, SYNTH_PD_OVER_L = 1\n");
        return Condition::Under;
    case kNotUnder:
        logText(MEDIUM, "SYNTH_PD_UNDER_L = 1, SYNTH_PD_OVER_L = 0\n");
        return Condition::Over;
    case kNeither:
        logText(MEDIUM, "SYNTH_PD_UNDER_L = 1, SYNTH_PD_OVER_L = 1\n");
        return Condition::Neither;
    default:
        logText(MEDIUM, "SYNTH_PD_UNDER_L = 0, SYNTH_PD_OVER_L = 0\n");
        return Condition::Both;
    }
}
