/*
 * Reads the integrator's output in two situations: with the loop open and the pretune DAC at 0,
 * and with the loop closed at both ends of the DAC's span. The open loop check comes first and
 * closes the loop again when it is done.
 */
#include "selftest/synthesizer/TestSynPretuneDac.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/Interrupts.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"
#include "selftest/synthesizer/SynthesizerLoop.h"

int TestSynPretuneDac::run()
{
    const SavedInOrder<SavedLatches, SavedFrequency> saved{kSynthLoopLatches, *m_fi};

    return runPasses(*this, [&](Pass& pass) {
        pass.record(0, "Open Loop Check", [&] { return openLoopCheck(); });
        pass.record(1, "Pretune DAC delta", [&] { return pretuneDacTest(); });
    });
}

double TestSynPretuneDac::openLoopCheck()
{
    m_fi->setOutputFrequency(1e9);
    // Stays in scope until the function returns, so the loop is set back to normal while the
    // interrupts are still masked.
    const MaskedInterrupts masked{*m_fi, InterruptMask::WithoutSynthesizer};
    setLatches(*m_fi, {{rf::SYNTH_PRETUNE_DAC, 0}, {rf::SYNTH_OPEN_LOOP_MUX, kSynthLoopOpen}});
    m_fi->delayMsec(1000);
    const double volts = readPoint(*m_fi, "RF: INT_OUTPUT");
    m_fi->setLatch(rf::SYNTH_OPEN_LOOP_MUX, kSynthLoopNormal);
    return volts;
}

double TestSynPretuneDac::pretuneDacTest()
{
    m_fi->setLatch(rf::SYNTH_OPEN_LOOP_MUX, kSynthLoopNormal);
    m_fi->setOutputFrequency(600e6);
    logText(MEDIUM, "Box set to 600MHz (VCO at 1200 GHz)\n");

    const double atZero = integratorAt(0);
    logText(MEDIUM, "Pretune DAC at 0:  Measured RF: INT_OUTPUT is %f V.", atZero);
    const double atFullScale = integratorAt(4095);
    logText(MEDIUM, "Pretune DAC at 4095:  Measured RF: INT_OUTPUT is %f V.", atFullScale);
    // Positive when the integrator falls as the DAC rises: 5 V at code 0 and -3 V at code 4095
    // would give 8 V.
    return atZero - atFullScale;
}

double TestSynPretuneDac::integratorAt(int pretuneDac)
{
    m_fi->setLatch(rf::SYNTH_PRETUNE_DAC, pretuneDac);
    // Gives the closed loop time to move the integrator to the voltage that offsets the new DAC
    // code.
    m_fi->delayMsec(1000);
    return readPoint(*m_fi, "RF: INT_OUTPUT");
}
