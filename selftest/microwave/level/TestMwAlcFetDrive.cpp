/*
 * Reads the FET drive voltage in three states: integrator running, blanked, and with the pulse
 * modulator low. The records build on one another, since the second and third write just the
 * latches that differ from the state before. They must therefore run in this order, after the full
 * set-up at the start of the pass.
 */
#include "selftest/microwave/level/TestMwAlcFetDrive.h"

#include "framework/support/Hardware.h"
#include "framework/support/Latches.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr const char* kFetDrive = "MW: FET_DRIVE";

constexpr std::array latchList{mw::ALC_OPEN_LOOP_H, mw::ALC_BLANK_L,      mw::ALC_HOLD_L, mw::ALC_HOLD_MUX,
                               mw::ALC_RF_OFF_L,    rf::RF_PULSE_MOD_MUX, rf::MOD_PATH};

} // namespace

int TestMwAlcFetDrive::run()
{
    const SavedLatches saved{latchList};

    // The 50 ms wait is part of the helper, so no reading is taken straight after a latch change.
    const auto setAndWait = [&](std::initializer_list<LatchWrite> writes) {
        setLatches(*m_fi, writes);
        m_fi->delayMsec(50);
    };
    return runPasses(*this, [&](Pass& pass) {
        setAndWait({{mw::ALC_OPEN_LOOP_H, 1},
                    {mw::ALC_BLANK_L, 1},
                    {mw::ALC_HOLD_L, 1},
                    {mw::ALC_HOLD_MUX, 1},
                    {mw::ALC_RF_OFF_L, 1},
                    {rf::RF_PULSE_MOD_MUX, 1},
                    {rf::MOD_PATH, 0}});
        pass.record(0, "Integrator FET Drive On", [&] { return readPoint(*m_fi, kFetDrive); });
        pass.record(1, "Integr Blanked, FET Drv Off", [&] {
            setAndWait({{mw::ALC_BLANK_L, 0}});
            return readPoint(*m_fi, kFetDrive);
        });
        // Blanking is released in the same step, so that the pulse modulator alone can account for
        // the drive going off.
        pass.record(2, "Integr Pulse Low, FET Drv Off", [&] {
            setAndWait({{mw::ALC_BLANK_L, 1}, {rf::RF_PULSE_MOD_MUX, 0}});
            return readPoint(*m_fi, kFetDrive);
        });
    });
}
