#pragma once

#include "framework/support/Latches.h"

#include <array>

/// What the tests of the main board's level loop save and restore: all that CalTestUtils::initOutput changes.
inline constexpr std::array kOutputLatchList{
    rf::ATTEN,
    rf::RF_BAND_SEL,
    rf::ALC_AM_ENABLE,
    rf::ALC_BLANK_L,
    rf::ALC_LOG_OFFSET_DAC,
    rf::ALC_TC_ADJ_DAC,
    rf::ALC_MOD_OFFSET_DAC,
    rf::ALC_MOD_BIAS_DAC,
    rf::ALC_BULK_R_DAC,
    rf::ALC_AM_INPUT_DAC,
    rf::ALC_REF_DAC,
    rf::ALC_DETECTOR_OFFSET_DAC,
    rf::ALC_DET_BW_SEL,
    rf::ALC_INT_GATE_HOLD,
    rf::ALC_OPEN_LOOP_H,
    rf::ALC_RF_OFF_L,
    rf::ALC_SPEEDUP,
    rf::RF_PULSE_MOD_MUX,
    rf::MOD_PATH,
    rf::POWER_LIMIT_DAC,
};
