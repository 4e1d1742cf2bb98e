/*
 * Judges two detector levels, the first with a temperature term. The saved reference spans all
 * passes, while the loop state and the box temperature are renewed in each.
 */
#include "selftest/reference/TestRefDetectors.h"

#include "framework/support/Hardware.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"
#include "selftest/reference/ReferenceLoop.h"

int TestRefDetectors::run()
{
    const SavedReference saved{*m_fi};

    return runPasses(*this, [&](Pass& pass) {
        const ReferenceTestState state{*m_fi};
        const auto box = BoxTemperature::measure(*m_fi, 38.6);

        // The term is worked out once, before the record starts, so "Repeat Cond" repeats only the
        // detector reading.
        pass.record(0, "500 MHz Detector", box.term(+0.005), [&] { return readPoint(*m_fi, "RF: 500MHZ_DET"); });
        pass.record(1, "1 GHz Detector", [&] { return readPoint(*m_fi, "RF: 1GHZ_DET"); });
    });
}
