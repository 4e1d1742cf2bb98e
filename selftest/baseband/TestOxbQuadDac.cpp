/*
 * Sets the quadrature DAC to 0 and then to full scale, reads the loop after each, and records both
 * readings and their difference.
 */
#include "selftest/baseband/TestOxbQuadDac.h"

#include "selftest/baseband/BasebandBoard.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

int TestOxbQuadDac::run()
{
    const SavedLatches saved{kLoPathLatches};

    const auto loopAt = [&](uint32_t code) {
        m_fi->setLatch(bb::QUAD_DAC, code);
        return readAfterSettling(*m_fi, "BB: ABUS_QUAD_LOOP");
    };

    return runPasses(*this, [&](Pass& pass) {
        initBox();
        const auto box = BoxTemperature::measure(*m_fi, kBasebandReferenceCelsius);

        const double low = pass.record(0, "Quad DAC Low", [&] { return loopAt(0); });
        const double high = pass.record(1, "Quad DAC High", [&] { return loopAt(kDacMax); });
        // Takes no third reading but subtracts the two values just recorded; only this record has
        // a temperature term.
        pass.record(2, "Quad DAC Delta", box.term(0.075), [&] { return high - low; });
    });
}

void TestOxbQuadDac::initBox() const
{
    setUpLoPath(*m_fi);
    m_fi->setLatch(bb::PRE_LEVEL_REF_DAC, kDacMid);
}
