/*
 * Sets up the reference latches, waits a second and judges the tuning voltage as a single record.
 */
#include "selftest/reference/TestRefTuningVoltage.h"

#include "framework/support/Hardware.h"
#include "framework/support/Latches.h"
#include "selftest/pattern/Pass.h"
#include "selftest/reference/ReferenceLoop.h"

int TestRefTuningVoltage::run()
{
    const SavedReference saved{*m_fi};

    return runPasses(*this, [&](Pass& pass) {
        const ReferenceTestState state{*m_fi};
        // Set-up and wait are inside the measurement, so "Repeat Cond" repeats them too. The
        // arguments 0, 0 write 1 to REF_CTL and 155 to REF_PLL_GAIN_BW.
        pass.record(0, "Tune Volt (Int, LBW)", [&] { return setupAndMeasure(0, 0); });
    });
}

double TestRefTuningVoltage::setupAndMeasure(int refSel, int bwSel)
{
    setLatches(*m_fi, {{rf::REF_INT_REF_OSC_TUNE_DAC, 8192},
                       {rf::REF_CTL, refSel == 0 ? 1 : 6},
                       {rf::REF_PLL_GAIN_BW, bwSel == 0 ? 155 : 123}});
    m_fi->delayMsec(1000);
    return readTuneVolts(*m_fi);
}
