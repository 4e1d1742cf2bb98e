/*
 * Measures the tuning voltage at an N.f of 40 and judges how far it moves for a small step down
 * and up. A nominal 2.0 V and a stepped 1.9 V give -0.1.
 */
#include "selftest/reference/TestRefPllDivider.h"

#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/Pass.h"
#include "selftest/reference/ReferenceLoop.h"

int TestRefPllDivider::run()
{
    const SavedReference saved{*m_fi};

    return runPasses(*this, [&](Pass& pass) {
        const ReferenceTestState state{*m_fi};
        const double nominal = measureTuneVolt(40.0);

        pass.record(0, "Ref Divider Low", [&] { return measureTuneVolt(39.9997) - nominal; });
        pass.record(1, "Ref Divider High", [&] { return measureTuneVolt(40.0003) - nominal; });
        // Runs even when the records were skipped, so each pass leaves N.f at 40, also when
        // SavedReference has no value to put back.
        CalTestUtils::writeScpiSource(":DIAG:REF:NF 40.0\n");
    });
}

double TestRefPllDivider::measureTuneVolt(double nf)
{
    setRefNf(*m_fi, nf);
    m_fi->delayMsec(250);
    const double volts = readTuneVolts(*m_fi);
    logText(MEDIUM, "N.f = %-12.10f   Pelk Tune Volt = %f\n", nf, volts);
    return volts;
}
