/*
 * Levels the loop at 1 GHz, brings the integrator to zero and checks that neither unlevel flag is
 * set. It then opens the loop and moves the offset DAC to drive the integrator first to its low
 * side and then to its high side, checking the matching flag after each move. Every flag check
 * reads the state left by the record before it, and the high case relies on the low case having
 * opened the loop.
 */
#include "selftest/microwave/level/TestMwAlcUnlevelDet.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/microwave/MwLatchLists.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/MwSettleWaits.h"
#include "selftest/pattern/LevelLoopSteps.h"
#include "selftest/pattern/Pass.h"

int TestMwAlcUnlevelDet::run()
{
    const SavedLatches saved{kMwAlcLatches};

    const auto setOffset = [&](int code) {
        logText(MEDIUM, "Setting RF: ALC_MOD_OFFSET_DAC to %d.\n", code);
        m_fi->setLatch(rf::ALC_MOD_OFFSET_DAC, code);
    };
    const auto railedIntegrator = [&] {
        m_fi->delayMsec(200);
        return readPoint(*m_fi, mw_point::INT_OUT);
    };
    return runPasses(*this, [&](Pass& pass) {
        initOutputAt(*m_fi, 1e9);
        setLatches(*m_fi, {{rf::ALC_MOD_BIAS_DAC, 1500}, {mw::ALC_RF_OFF_L, 1}, {mw::ALC_OPEN_LOOP_H, 0}});

        // Kept outside the record because the low case derives its offset from it.
        int zeroCode = 0;
        pass.record(0, "ALC Leveled Loop Int", [&] {
            logText(MEDIUM, "Setting MW: ALC_LVL_DAC to 32000.\n");
            m_fi->setLatch(mw::ALC_LVL_DAC, 32000);
            waitUntilSettled(*m_fi, kMwUnlevelWait, mw_point::LOBx10);
            double volts = 0.0;
            CalTestUtils::zeroLoopInt(zeroCode, volts);
            return readPoint(*m_fi, mw_point::INT_OUT);
        });
        pass.record(1, "ALC Unlevel Det Leveled", [&] { return testUnlevelDet(false, Flag::Either); });

        // Once the loop is open, too much power or too little runs the integrator into a rail.
        pass.record(2, "ALC Low", [&] {
            // A zero code of 1500 gives 1100 and 1200 gives 800; anything lower, including the
            // initial 0, also gives 800, so the offset never goes below that.
            setOffset(zeroCode >= 1200 ? zeroCode - 400 : 800);
            m_fi->setLatch(mw::ALC_OPEN_LOOP_H, 1);
            return railedIntegrator();
        });
        pass.record(3, "ALC Unlevel Det Low", [&] { return testUnlevelDet(true, Flag::Low); });

        pass.record(4, "ALC High", [&] {
            setOffset(4095);
            return railedIntegrator();
        });
        pass.record(5, "ALC Unlevel Det High", [&] { return testUnlevelDet(true, Flag::High); });
    });
}

bool TestMwAlcUnlevelDet::testUnlevelDet(bool expected, Flag which)
{
    constexpr uint32_t kHighBit = 0x20;
    constexpr uint32_t kLowBit = 0x40;
    // One read serves both flags, so they belong to the same moment.
    const uint32_t condition = m_fi->readLatch(mw::INT_CONDITION);

    bool unlevelled = false;
    if (which != Flag::Low) {
        const bool high = (condition & kHighBit) != 0;
        logText(MEDIUM, "ALC_UNLEVEL_High = %d\n", high);
        unlevelled |= high;
    }
    if (which != Flag::High) {
        const bool low = (condition & kLowBit) != 0;
        logText(MEDIUM, "ALC_UNLEVEL_Low = %d\n", low);
        unlevelled |= low;
    }
    // With Either, one set flag is enough to count as unlevelled, so expecting false demands that
    // both be clear. With Low or High the other flag is neither logged nor judged.
    return unlevelled == expected;
}
