/*
 * Reports the tank DAC's latch value as a record of its own, then judges the 100 MHz detector with
 * a temperature term. The first record only reads the latch, so the DAC keeps its setting. The box
 * temperature is measured once in each pass.
 */
#include "selftest/reference/TestRefPelkTankDac.h"

#include "framework/support/Hardware.h"
#include "framework/support/Latches.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"
#include "selftest/reference/ReferenceLoop.h"

int TestRefPelkTankDac::run()
{
    const SavedReference saved{*m_fi};

    return runPasses(*this, [&](Pass& pass) {
        const ReferenceTestState state{*m_fi};
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, 38.3);

        pass.record(0, "100MHz Tank DAC Adjust", [&] { return m_fi->readLatch(rf::REF_PELK_TANK_DAC); });
        pass.record(1, "100MHz Detector", box.term(+0.022), [&] { return readPoint(*m_fi, "RF: 100MHZ_DET"); });
    });
}
