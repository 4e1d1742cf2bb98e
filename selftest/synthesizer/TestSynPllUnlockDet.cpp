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
constexpr uint32_t kNotUnder = 0x10;

constexpr int kDetuneCodes = 100;

} // namespace

int TestSynPllUnlockDet::run()
{
    const SavedInOrder<SavedFrequency, SavedLatches> saved{*m_fi, kSynthLoopLatches};

    int dac = 0;
    const int result = runPasses(*this, [&](Pass& pass) {
        pass.progress(0);
        m_fi->setOutputFrequency(1e9);
        maskInterrupts(*m_fi, InterruptMask::WithoutSynthesizer);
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
    return (m_fi->readLatch(rf::INT_CONDITION) & (kNotOver | kNotUnder)) == (kNotOver | kNotUnder);
}

TestSynPllUnlockDet::Condition TestSynPllUnlockDet::condition_PllUnlock(int pretuneDac, Direction direction)
{
    const int detuned = pretuneDac + (direction == Direction::Up ? kDetuneCodes : -kDetuneCodes);
    logText(MEDIUM, "Setting Pretune DAC to %d.\n", detuned);
    setLatches(*m_fi, {{rf::SYNTH_PRETUNE_DAC, detuned}, {rf::SYNTH_OPEN_LOOP_MUX, kSynthLoopOpen}});
    m_fi->delayMsec(1000);

    const uint32_t status = m_fi->readLatch(rf::INT_CONDITION);
    const bool under = (status & kNotUnder) == 0;
    const bool over = (status & kNotOver) == 0;
    logText(MEDIUM, "SYNTH_PD_UNDER_L = %d, SYNTH_PD_OVER_L = %d\n", !under, !over);
    if (under) {
        return over ? Condition::Both : Condition::Under;
    }
    return over ? Condition::Over : Condition::Neither;
}
