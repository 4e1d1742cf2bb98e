#pragma once

#include "framework/support/Latches.h"
#include "selftest/pattern/SavedState.h"

/// What the tests of the microwave level loop save and restore: all that CalTestUtils::initOutput changes, but for
/// the attenuator, which stays at its maximum.
inline constexpr std::array kMwAlcLatches{
    rf::ALC_MOD_BIAS_DAC, rf::ALC_MOD_OFFSET_DAC, rf::ALC_AM_ENABLE,  rf::ALC_AM_INPUT_DAC, rf::RF_PULSE_MOD_MUX,
    rf::MOD_PATH,         mw::ALC_AM_ENABLE_L,    mw::ALC_BLANK_L,    mw::LOG_BREAKPT_DAC,  mw::ALC_MOD_OFFSET_DAC,
    mw::ALC_MODGAIN,      mw::ALC_MOD_LIN_DAC,    mw::ALC_BULK_R_DAC, mw::ALC_HOLD_L,       mw::ALC_HOLD_MUX,
    mw::ALC_LVL_DAC,      mw::DET_OFFSET_DAC,     mw::LB_DET_BW_SEL,  mw::ALC_OPEN_LOOP_H,  mw::ALC_RF_OFF_L,
    mw::ALC_SPEEDUP_L,    mw::BURST_PULSE_MUX,    mw::DETLVL_X11_L,   mw::POWER_LIMIT_DAC,  mw::POWER_LIMIT_SEL,
    mw::ALT_POWER_MUX,    mw::MOD_OUT_OFF_L,      mw::MOD_OUT_OPEN_H,
};

/// For a test that also sets the multiplier's attenuators.
inline constexpr auto kMwModulatorLatches =
    joinLatches(kMwAlcLatches, std::array{mw::MULT20_ATTEN1, mw::MULT20_ATTEN2});

/// For the tests that set the levels along the whole high-band path.
inline constexpr auto kMwPathLatches =
    joinLatches(kMwAlcLatches,
                std::array{mw::MOD_FILTER, mw::MULT20_ATTEN1, mw::MULT20_ATTEN2, mw::MULT20_GAIN_DAC, mw::MULT20_SW});
