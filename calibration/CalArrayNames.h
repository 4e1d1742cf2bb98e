#pragma once

// The host's calibration arrays. Those that hold frequencies hold them in kHz.

/// The main RF board.
namespace rf_array {
inline constexpr const char* SYNTH_BANDCROSS_FREQ = "RF: SYNTH BANDCROSS FREQ";

// The chain's frequencies, and the arrays that follow them element by element.
inline constexpr const char* RF_CHAIN_INDEX = "RF: RF CHAIN INDEX";
inline constexpr const char* ALC_MOD_GAIN = "RF: ALC MOD GAIN";
inline constexpr const char* ALC_MOD_GAIN_DIGITAL = "RF: ALC MOD GAIN DIGITAL";
inline constexpr const char* ALC_MOD_OFFSET_ANALOG = "RF: ALC MOD OFFSET ANALOG";
inline constexpr const char* ALC_MOD_OFFSET_DIGITAL = "RF: ALC MOD OFFSET DIGITAL";
inline constexpr const char* ALC_REF_DAC_MIDV_ANALOG = "RF: ALC REF DAC MIDV ANALOG";
inline constexpr const char* ALC_REF_DAC_MIDV_DIGITAL = "RF: ALC REF DAC MIDV DIGITAL";
inline constexpr const char* ALC_REF_DAC_MIDV_POWER = "RF: ALC REF DAC MIDV POWER";
} // namespace rf_array

/// The baseband-generator board.
namespace bb_array {
inline constexpr const char* RF_FILTER_FREQ_KHZ = "BB: RF FILTER FREQ KHZ";

// The IQ grid, and the arrays that follow it element by element.
inline constexpr const char* RF_FREQ_INDEX = "BB: RF FREQ INDEX";
inline constexpr const char* IQ_GAIN_IMB = "BB: IQ GAIN IMB";
inline constexpr const char* IQ_I_OFFSET = "BB: IQ I OFFSET";
inline constexpr const char* IQ_PRELEVEL_REF = "BB: IQ PRELEVEL REF";
inline constexpr const char* IQ_Q_OFFSET = "BB: IQ Q OFFSET";
inline constexpr const char* IQ_QUAD = "BB: IQ QUAD";
inline constexpr const char* IQ_RF_RMS_TARGET = "BB: IQ RF RMS TARGET";
inline constexpr const char* IQ_VBLO = "BB: IQ VBLO";

// A factor for each code of a gain DAC.
inline constexpr const char* IQ_I_GAIN_DAC_LINEARITY = "BB: IQ I GAIN DAC LINEARITY";
inline constexpr const char* IQ_Q_GAIN_DAC_LINEARITY = "BB: IQ Q GAIN DAC LINEARITY";

// The external inputs, alone and summed with the generator.
inline constexpr const char* IQ_GAIN_IMB_SUM = "BB: IQ GAIN IMB SUM";
inline constexpr const char* IQ_I_OFFSET_EXT_IN = "BB: IQ I OFFSET EXT IN";
inline constexpr const char* IQ_I_OFFSET_SUM = "BB: IQ I OFFSET SUM";
inline constexpr const char* IQ_Q_OFFSET_EXT_IN = "BB: IQ Q OFFSET EXT IN";
inline constexpr const char* IQ_Q_OFFSET_SUM = "BB: IQ Q OFFSET SUM";

// The external outputs, and the sensitivities that are measured there.
inline constexpr const char* IQ_ATTEN_MAX_RANGE = "BB: IQ ATTEN MAX RANGE";
inline constexpr const char* IQ_EXT_OUT_FINE_OFFSET_GAIN = "BB: IQ EXT OUT FINE OFFSET GAIN";
inline constexpr const char* IQ_GAIN_IMB_EXT_OUT = "BB: IQ GAIN IMB EXT OUT";
inline constexpr const char* IQ_I_KESTAVIN_EXT_OFST_SENS = "BB: IQ I KESTAVIN EXT OFST SENS";
inline constexpr const char* IQ_I_OFFSET_EXT_OUT_CM = "BB: IQ I OFFSET EXT OUT CM";
inline constexpr const char* IQ_IMPAIRMENT_SCALING = "BB: IQ IMPAIRMENT SCALING";
inline constexpr const char* IQ_Q_KESTAVIN_EXT_OFST_SENS = "BB: IQ Q KESTAVIN EXT OFST SENS";
inline constexpr const char* IQ_Q_OFFSET_EXT_OUT_CM = "BB: IQ Q OFFSET EXT OUT CM";

// Skew and channel correction.
inline constexpr const char* IQ_SKEW_CORRECTION = "BB: IQ SKEW CORRECTION";
inline constexpr const char* IQ_FLATNESS_INDEX = "BB: IQ FLATNESS INDEX";
inline constexpr const char* I_FLATNESS_MAGNITUDE = "BB: I FLATNESS MAGNITUDE";
inline constexpr const char* I_FLATNESS_PHASE = "BB: I FLATNESS PHASE";
inline constexpr const char* Q_FLATNESS_MAGNITUDE = "BB: Q FLATNESS MAGNITUDE";
inline constexpr const char* Q_FLATNESS_PHASE = "BB: Q FLATNESS PHASE";
inline constexpr const char* RF_FLATNESS_BANDS_FREQ_KHZ = "BB: RF FLATNESS BANDS FREQ KHZ";

// One for each band: formats of its number.
inline constexpr const char* RF_FLATNESS_INDEX = "BB: RF FLATNESS INDEX %i";
inline constexpr const char* RF_FLATNESS_MAGNITUDE = "BB: RF FLATNESS MAGNITUDE %i";
inline constexpr const char* RF_FLATNESS_PHASE = "BB: RF FLATNESS PHASE %i";
} // namespace bb_array
