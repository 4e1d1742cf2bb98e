#pragma once

// The host's latch names. A name that ends in _L is active low, one that ends in _H active high.

/// The main RF board.
namespace rf {
inline constexpr const char* ALC_AM_ENABLE = "RF: ALC_AM_ENABLE";
inline constexpr const char* ALC_AM_INPUT_DAC = "RF: ALC_AM_INPUT_DAC";
inline constexpr const char* ALC_BLANK_L = "RF: ALC_BLANK_L";
inline constexpr const char* ALC_BULK_R_DAC = "RF: ALC_BULK_R_DAC";
inline constexpr const char* ALC_DETECTOR_OFFSET_DAC = "RF: ALC_DETECTOR_OFFSET_DAC";
inline constexpr const char* ALC_DET_BW_SEL = "RF: ALC_DET_BW_SEL";
inline constexpr const char* ALC_HOLD_MUX = "RF: ALC_HOLD_MUX";
inline constexpr const char* ALC_INT_GATE_HOLD = "RF: ALC_INT_GATE_HOLD";
inline constexpr const char* ALC_LOG_OFFSET_DAC = "RF: ALC_LOG_OFFSET_DAC";
inline constexpr const char* ALC_MOD_BIAS_DAC = "RF: ALC_MOD_BIAS_DAC";
inline constexpr const char* ALC_MOD_OFFSET_DAC = "RF: ALC_MOD_OFFSET_DAC";
inline constexpr const char* ALC_OPEN_LOOP_H = "RF: ALC_OPEN_LOOP_H";
inline constexpr const char* ALC_REF_DAC = "RF: ALC_REF_DAC";
inline constexpr const char* ALC_RF_OFF_L = "RF: ALC_RF_OFF_L";
inline constexpr const char* ALC_SPEEDUP = "RF: ALC_SPEEDUP";
inline constexpr const char* ALC_TC_ADJ_DAC = "RF: ALC_TC_ADJ_DAC";
inline constexpr const char* ANALOG_FPGA_REVISION = "RF: ANALOG_FPGA_REVISION";
inline constexpr const char* ATTEN = "RF: ATTEN";
inline constexpr const char* INT_CONDITION = "RF: INT_CONDITION";
inline constexpr const char* INT_ENABLE = "RF: INT_ENABLE";
inline constexpr const char* MOD_PATH = "RF: MOD_PATH";
inline constexpr const char* PCI_FPGA_REVISION = "RF: PCI_FPGA_REVISION";
inline constexpr const char* PCI_TEST_REGISTER = "RF: PCI_TEST_REGISTER";
inline constexpr const char* POWER_LIMIT_DAC = "RF: POWER_LIMIT_DAC";
inline constexpr const char* REF_CTL = "RF: REF_CTL";
inline constexpr const char* REF_DIVIDER = "RF: REF_DIVIDER";
inline constexpr const char* REF_DOVREL_00 = "RF: REF_DOVREL_00";
inline constexpr const char* REF_FPGA_REVISION = "RF: REF_FPGA_REVISION";
inline constexpr const char* REF_INT_REF_OSC_TUNE_DAC = "RF: REF_INT_REF_OSC_TUNE_DAC";
inline constexpr const char* REF_PELK_TANK_DAC = "RF: REF_PELK_TANK_DAC";
inline constexpr const char* REF_PLL_GAIN_BW = "RF: REF_PLL_GAIN_BW";
inline constexpr const char* REF_TEST_LATCH = "RF: REF_TEST_LATCH";
inline constexpr const char* RF_BAND_SEL = "RF: RF_BAND_SEL";
inline constexpr const char* RF_PULSE_MOD_MUX = "RF: RF_PULSE_MOD_MUX";
inline constexpr const char* SWEEP_OUT_DAC = "RF: SWEEP_OUT_DAC";
inline constexpr const char* SWEEP_OUT_DAC_SEL = "RF: SWEEP_OUT_DAC_SEL";
inline constexpr const char* SYNTH_DIVIDER = "RF: SYNTH_DIVIDER";
inline constexpr const char* SYNTH_FILTER = "RF: SYNTH_FILTER";
inline constexpr const char* SYNTH_OPEN_LOOP_MUX = "RF: SYNTH_OPEN_LOOP_MUX";
inline constexpr const char* SYNTH_PRETUNE_DAC = "RF: SYNTH_PRETUNE_DAC";
inline constexpr const char* TEST_LATCH = "RF: TEST_LATCH";
} // namespace rf

/// The baseband-generator board.
namespace bb {
inline constexpr const char* ABUS_ADC_CONVT_CH = "BB: ABUS_ADC_CONVT_CH";
inline constexpr const char* ARB_INTERRUPT_MASK = "BB: ARB_INTERRUPT_MASK";
inline constexpr const char* ARB_I_DATA = "BB: ARB_I_DATA";
inline constexpr const char* ARB_LEDS = "BB: ARB_LEDS";
inline constexpr const char* ARB_MULT_COEFF_A = "BB: ARB_MULT_COEFF_A";
inline constexpr const char* ARB_MULT_COEFF_B = "BB: ARB_MULT_COEFF_B";
inline constexpr const char* ARB_MULT_COEFF_C = "BB: ARB_MULT_COEFF_C";
inline constexpr const char* ARB_MULT_COEFF_D = "BB: ARB_MULT_COEFF_D";
inline constexpr const char* ARB_Q_DATA = "BB: ARB_Q_DATA";
inline constexpr const char* ARB_ROUTING_CNTL = "BB: ARB_ROUTING_CNTL";
inline constexpr const char* ARB_SDRAM_BANK = "BB: ARB_SDRAM_BANK";
inline constexpr const char* FILTER_SELECT = "BB: FILTER_SELECT";
inline constexpr const char* IQ_ARB_MOD_DISABLE = "BB: IQ_ARB_MOD_DISABLE";
inline constexpr const char* IQ_CM_DAC_FINE_ENABLE = "BB: IQ_CM_DAC_FINE_ENABLE";
inline constexpr const char* IQ_DAC_REG_0C = "BB: IQ_DAC_REG_0C";
inline constexpr const char* IQ_DAC_REG_0E = "BB: IQ_DAC_REG_0E";
inline constexpr const char* IQ_DAC_REG_0F = "BB: IQ_DAC_REG_0F";
inline constexpr const char* IQ_DAC_REG_10 = "BB: IQ_DAC_REG_10";
inline constexpr const char* IQ_DAC_REG_12 = "BB: IQ_DAC_REG_12";
inline constexpr const char* IQ_EXT_IN_CAL_ENABLE = "BB: IQ_EXT_IN_CAL_ENABLE";
inline constexpr const char* IQ_EXT_IN_ENABLE = "BB: IQ_EXT_IN_ENABLE";
inline constexpr const char* IQ_EXT_IN_MOD_DISABLE = "BB: IQ_EXT_IN_MOD_DISABLE";
inline constexpr const char* IQ_EXT_I_CM_DAC = "BB: IQ_EXT_I_CM_DAC";
inline constexpr const char* IQ_EXT_Q_CM_DAC = "BB: IQ_EXT_Q_CM_DAC";
inline constexpr const char* IQ_I_GAIN_DAC = "BB: IQ_I_GAIN_DAC";
inline constexpr const char* IQ_I_OFFSET_DAC = "BB: IQ_I_OFFSET_DAC";
inline constexpr const char* IQ_I_OFFSET_POLARITY = "BB: IQ_I_OFFSET_POLARITY";
inline constexpr const char* IQ_Q_GAIN_DAC = "BB: IQ_Q_GAIN_DAC";
inline constexpr const char* IQ_Q_OFFSET_DAC = "BB: IQ_Q_OFFSET_DAC";
inline constexpr const char* IQ_Q_OFFSET_POLARITY = "BB: IQ_Q_OFFSET_POLARITY";
inline constexpr const char* KEST_I_OFFSET_DAC = "BB: KEST_I_OFFSET_DAC";
inline constexpr const char* KEST_Q_OFFSET_DAC = "BB: KEST_Q_OFFSET_DAC";
inline constexpr const char* PRE_LEVEL_REF_DAC = "BB: PRE_LEVEL_REF_DAC";
inline constexpr const char* QUAD_DAC = "BB: QUAD_DAC";
inline constexpr const char* SCRATCHPAD = "BB: SCRATCHPAD";
inline constexpr const char* USER_CLOCK = "BB: USER_CLOCK";
inline constexpr const char* VBLO_DAC = "BB: VBLO_DAC";
} // namespace bb

/// The microwave assemblies.
namespace mw {
inline constexpr const char* ALC_AM_ENABLE_L = "MW: ALC_AM_ENABLE_L";
inline constexpr const char* ALC_BLANK_L = "MW: ALC_BLANK_L";
inline constexpr const char* ALC_BULK_R_DAC = "MW: ALC_BULK_R_DAC";
inline constexpr const char* ALC_HOLD_L = "MW: ALC_HOLD_L";
inline constexpr const char* ALC_HOLD_MUX = "MW: ALC_HOLD_MUX";
inline constexpr const char* ALC_LVL_DAC = "MW: ALC_LVL_DAC";
inline constexpr const char* ALC_MODGAIN = "MW: ALC_MODGAIN";
inline constexpr const char* ALC_MOD_LIN_DAC = "MW: ALC_MOD_LIN_DAC";
inline constexpr const char* ALC_MOD_OFFSET_DAC = "MW: ALC_MOD_OFFSET_DAC";
inline constexpr const char* ALC_OPEN_LOOP_H = "MW: ALC_OPEN_LOOP_H";
inline constexpr const char* ALC_RF_OFF_L = "MW: ALC_RF_OFF_L";
inline constexpr const char* ALC_SPEEDUP_L = "MW: ALC_SPEEDUP_L";
inline constexpr const char* ALT_POWER_MUX = "MW: ALT_POWER_MUX";
inline constexpr const char* ATTEN = "MW: ATTEN";
inline constexpr const char* BURST_PULSE_MUX = "MW: BURST_PULSE_MUX";
inline constexpr const char* DETLVL_X11_L = "MW: DETLVL_X11_L";
inline constexpr const char* DET_OFFSET_DAC = "MW: DET_OFFSET_DAC";
inline constexpr const char* FORTY_DOUBLER = "MW: FORTY_DOUBLER";
inline constexpr const char* INT_CONDITION = "MW: INT_CONDITION";
inline constexpr const char* LB_DET_BW_SEL = "MW: LB_DET_BW_SEL";
inline constexpr const char* LOG_BREAKPT_DAC = "MW: LOG_BREAKPT_DAC";
inline constexpr const char* MOD_FILTER = "MW: MOD_FILTER";
inline constexpr const char* MOD_OUT_OFF_L = "MW: MOD_OUT_OFF_L";
inline constexpr const char* MOD_OUT_OPEN_H = "MW: MOD_OUT_OPEN_H";
inline constexpr const char* MULT20_ATTEN1 = "MW: MULT20_ATTEN1";
inline constexpr const char* MULT20_ATTEN2 = "MW: MULT20_ATTEN2";
inline constexpr const char* MULT20_GAIN_DAC = "MW: MULT20_GAIN_DAC";
inline constexpr const char* MULT20_SW = "MW: MULT20_SW";
inline constexpr const char* POWER_LIMIT_DAC = "MW: POWER_LIMIT_DAC";
inline constexpr const char* POWER_LIMIT_SEL = "MW: POWER_LIMIT_SEL";
inline constexpr const char* TEST_REGISTER = "MW: TEST_REGISTER";
} // namespace mw
