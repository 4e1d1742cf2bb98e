/*
 * Measures the tuning voltage with the oscillator's DAC in the middle and at both ends, and judges
 * the shifts from the middle and their difference.
 */
#include "selftest/reference/TestRefIntOscCheck.h"

#include "framework/support/Hardware.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/Pass.h"
#include "selftest/reference/ReferenceLoop.h"

int TestRefIntOscCheck::run()
{
    const SavedReference saved{*m_fi};

    return runPasses(*this, [&](Pass& pass) {
        const ReferenceTestState state{*m_fi};
        setLatches(*m_fi, {{rf::REF_CTL, 1}, {rf::REF_PLL_GAIN_BW, 155}});
        // Not a record, so it is measured once a pass and stays the base when a later record is
        // repeated.
        const double mid = intOscCheck(8192);
        logText(MEDIUM, "This is the referenced tune voltage\n\n");

        const double low = pass.record(0, "Ref Oscillator DAC min", [&] { return intOscCheck(0) - mid; });
        const double high = pass.record(1, "Ref Oscillator DAC max", [&] { return intOscCheck(16383) - mid; });
        // The middle value cancels out: shifts of -2 V and 3 V give 5 V. Repeating this record
        // measures nothing anew, as both shifts are fixed by then.
        pass.record(2, "Ref Oscillator delta", [&] { return high - low; });
    });
}

double TestRefIntOscCheck::intOscCheck(int dac)
{
    m_fi->setLatch(rf::REF_INT_REF_OSC_TUNE_DAC, dac);
    m_fi->delayMsec(1000);
    const double volts = readTuneVolts(*m_fi);
    logText(MEDIUM, "REF_INT_REF_OSC_TUNE_DAC at %d:\nMeasured PELK_TUNE_VOLT is %f\n", dac, volts);
    return volts;
}
