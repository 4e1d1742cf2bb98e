/*
 * Compares the level detector with the pulse modulator shutting the RF off and passing it. Each
 * pass first levels the output through initTest, whose returned test point both readings then use.
 */
#include "selftest/modulation/TestModPulseMod.h"

#include "framework/support/Hardware.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/microwave/MwLatchLists.h"
#include "selftest/output/OutputLatchList.h"
#include "selftest/pattern/LevelLoopSteps.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

int TestModPulseMod::run()
{
    // Must be the list for the same instrument type that initTest branches on, since the two
    // branches set different latches.
    const SavedLatches saved{CalTestUtils::isRf() ? LatchList{kOutputLatchList} : LatchList{kMwAlcLatches}};

    return runPasses(*this, [&](Pass& pass) {
        const char* point = initTest();
        const auto detectorWith = [&](int pulseMux, int settleMsec) {
            // 1 shuts the RF off and 0 passes it. The wait is 250 ms for the first and 500 ms for
            // the second.
            m_fi->setLatch(rf::RF_PULSE_MOD_MUX, pulseMux);
            m_fi->delayMsec(settleMsec);
            return readPoint(*m_fi, point);
        };

        pass.record(0, "Pulse Disabled", [&] { return detectorWith(1, 250); });
        pass.record(1, "Pulse Enabled", [&] { return detectorWith(0, 500); });
    });
}

const char* TestModPulseMod::initTest()
{
    initOutputAt(*m_fi, 1e9);
    if (CalTestUtils::isMw()) {
        setLatches(*m_fi, {{mw::ALC_LVL_DAC, 41700}, {mw::ALC_RF_OFF_L, 1}, {mw::LB_DET_BW_SEL, 1}});
        return "MW: LOBx10";
    }
    CalTestUtils::rfBypass(true);
    setLatches(*m_fi, {{rf::ALC_REF_DAC, 3000}, {rf::ALC_RF_OFF_L, 1}, {rf::ALC_DET_BW_SEL, 1}});
    return "RF: ALC_DET";
}
