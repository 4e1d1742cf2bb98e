/*
 * Supplies one shared list of latch names, so that tests which compare latches before and after a
 * run need not repeat it.
 */
#pragma once

#include <string>
#include <vector>

/// The latches that every test of the microwave level loop must put back, and then `more`.
inline std::vector<std::string> microwaveLatches(const std::vector<std::string>& more = {})
{
    // Built anew at each call, so a caller may change its copy without affecting other tests.
    std::vector<std::string> latches{
        "RF: ALC_MOD_BIAS_DAC", "RF: ALC_MOD_OFFSET_DAC", "RF: ALC_AM_ENABLE",   "RF: ALC_AM_INPUT_DAC",
        "RF: RF_PULSE_MOD_MUX", "RF: MOD_PATH",           "MW: ALC_AM_ENABLE_L", "MW: ALC_BLANK_L",
        "MW: LOG_BREAKPT_DAC",  "MW: ALC_MOD_OFFSET_DAC", "MW: ALC_MODGAIN",     "MW: ALC_MOD_LIN_DAC",
        "MW: ALC_BULK_R_DAC",   "MW: ALC_HOLD_L",         "MW: ALC_HOLD_MUX",    "MW: ALC_LVL_DAC",
        "MW: DET_OFFSET_DAC",   "MW: LB_DET_BW_SEL",      "MW: ALC_OPEN_LOOP_H", "MW: ALC_RF_OFF_L",
        "MW: ALC_SPEEDUP_L",    "MW: BURST_PULSE_MUX",    "MW: DETLVL_X11_L",    "MW: POWER_LIMIT_DAC",
        "MW: POWER_LIMIT_SEL",  "MW: ALT_POWER_MUX",      "MW: MOD_OUT_OFF_L",   "MW: MOD_OUT_OPEN_H",
    };
    // The additions follow the 28 fixed names in their given order, and duplicates are kept.
    latches.insert(latches.end(), more.begin(), more.end());
    return latches;
}
