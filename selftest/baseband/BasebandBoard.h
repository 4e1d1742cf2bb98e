#pragma once

#include "framework/support/Hardware.h"
#include "framework/support/Latches.h"

#include <array>

// What the baseband board's self-tests share.

inline constexpr Sampling kBasebandSampling{Averages{20}, PeriodUsec{20}};
inline constexpr double kBasebandReferenceCelsius = 38.6;

inline constexpr const char* kVectorOutput = "BB: ABUS_VECTOR_BRD_OUT";

/// Codes of the 16-bit DACs.
inline constexpr uint32_t kDacMid = 32768;
inline constexpr uint32_t kDacMax = 65535;

/// Samples for the data latches: 16 bits of two's complement, not sign-extended.
inline constexpr uint32_t kPositiveFullScale = 0x7FFF;
inline constexpr uint32_t kNegativeFullScale = 0x8000;

/// For ARB_ROUTING_CNTL: the main DACs take the data latches in place of a waveform.
inline constexpr uint32_t kRouteDataLatches = 10;

/// For FILTER_SELECT: the low-pass filter of the highest band.
inline constexpr uint32_t kWidestFilter = 254;

enum class Side { True, Bar };

/// The test points of a differential signal.
struct DifferentialPoints {
    const char* trueSide;
    const char* barSide;

    constexpr const char* operator[](Side side) const { return side == Side::True ? trueSide : barSide; }
};

/// The latches and test points of I or of Q.
struct BasebandChannel {
    const char* data;
    const char* gainDac;
    const char* auxDac;
    const char* auxPolarity;
    const char* modulatorOffsetDac;
    const char* commonModeDac;
    DifferentialPoints internal;
    const char* internalCommonMode;
    DifferentialPoints external;
};

inline constexpr BasebandChannel kChannelI{
    .data = bb::ARB_I_DATA,
    .gainDac = bb::IQ_I_GAIN_DAC,
    .auxDac = bb::IQ_I_OFFSET_DAC,
    .auxPolarity = bb::IQ_I_OFFSET_POLARITY,
    .modulatorOffsetDac = bb::KEST_I_OFFSET_DAC,
    .commonModeDac = bb::IQ_EXT_I_CM_DAC,
    .internal = {"BB: ADC_INT_I", "BB: ADC_INT_I_BAR"},
    .internalCommonMode = "BB: ADC_INT_I_CM",
    .external = {"BB: ADC_EXT_I", "BB: ADC_EXT_I_BAR"},
};

inline constexpr BasebandChannel kChannelQ{
    .data = bb::ARB_Q_DATA,
    .gainDac = bb::IQ_Q_GAIN_DAC,
    .auxDac = bb::IQ_Q_OFFSET_DAC,
    .auxPolarity = bb::IQ_Q_OFFSET_POLARITY,
    .modulatorOffsetDac = bb::KEST_Q_OFFSET_DAC,
    .commonModeDac = bb::IQ_EXT_Q_CM_DAC,
    .internal = {"BB: ADC_INT_Q", "BB: ADC_INT_Q_BAR"},
    .internalCommonMode = "BB: ADC_INT_Q_CM",
    .external = {"BB: ADC_EXT_Q", "BB: ADC_EXT_Q_BAR"},
};

// Steps of the set-ups.

inline constexpr LatchWrite kDacRegistersCleared[] = {
    {bb::IQ_DAC_REG_0C, 0}, {bb::IQ_DAC_REG_10, 0}, {bb::IQ_DAC_REG_0E, 0}, {bb::IQ_DAC_REG_12, 0}};

/// Passes I and Q unchanged: 16384 stands for 1.
inline constexpr LatchWrite kUnityMultiplier[] = {
    {bb::ARB_MULT_COEFF_A, 16384}, {bb::ARB_MULT_COEFF_B, 0}, {bb::ARB_MULT_COEFF_C, 0}, {bb::ARB_MULT_COEFF_D, 16384}};

inline constexpr LatchWrite kModulatorOffsetsCentred[] = {{bb::KEST_I_OFFSET_DAC, kDacMid},
                                                          {bb::KEST_Q_OFFSET_DAC, kDacMid}};

/// The main DACs alone drive the modulator, and its other DACs are at mid-scale.
inline constexpr LatchWrite kModulatorDrivenInternally[] = {
    {bb::KEST_I_OFFSET_DAC, kDacMid}, {bb::KEST_Q_OFFSET_DAC, kDacMid}, {bb::IQ_ARB_MOD_DISABLE, 0},
    {bb::IQ_EXT_IN_MOD_DISABLE, 1},   {bb::PRE_LEVEL_REF_DAC, kDacMid}, {bb::QUAD_DAC, kDacMid},
    {bb::VBLO_DAC, kDacMid},
};

/// The latch list of the two tests that read the modulator's output, after the latches that each puts first.
inline constexpr std::array kModulatorLatches{
    rf::RF_BAND_SEL,           bb::FILTER_SELECT,     bb::ARB_ROUTING_CNTL,  bb::ARB_I_DATA,
    bb::IQ_I_GAIN_DAC,         bb::IQ_I_OFFSET_DAC,   bb::KEST_I_OFFSET_DAC, bb::ARB_Q_DATA,
    bb::IQ_Q_GAIN_DAC,         bb::IQ_Q_OFFSET_DAC,   bb::KEST_Q_OFFSET_DAC, bb::ARB_MULT_COEFF_A,
    bb::ARB_MULT_COEFF_B,      bb::ARB_MULT_COEFF_C,  bb::ARB_MULT_COEFF_D,  bb::IQ_ARB_MOD_DISABLE,
    bb::IQ_EXT_IN_MOD_DISABLE, bb::PRE_LEVEL_REF_DAC, bb::QUAD_DAC,          bb::VBLO_DAC,
};

/// The latch list of the prelevel and quadrature tests.
inline constexpr std::array kLoPathLatches{
    rf::RF_BAND_SEL,       bb::ARB_ROUTING_CNTL,  bb::ARB_I_DATA,         bb::IQ_I_GAIN_DAC,
    bb::IQ_I_OFFSET_DAC,   bb::KEST_I_OFFSET_DAC, bb::ARB_Q_DATA,         bb::IQ_Q_GAIN_DAC,
    bb::IQ_Q_OFFSET_DAC,   bb::KEST_Q_OFFSET_DAC, bb::IQ_ARB_MOD_DISABLE, bb::IQ_EXT_IN_MOD_DISABLE,
    bb::PRE_LEVEL_REF_DAC, bb::QUAD_DAC,
};

enum class AuxPolarity { Keep, Clear };

/// Routes the data latches to the main DACs, with no signal, the lowest gain and no auxiliary offset.
void silenceChannels(FirmwareInterface& fi, AuxPolarity polarity);

/// Leads 1 GHz through the board, with nothing at the modulator's inputs.
void setUpLoPath(FirmwareInterface& fi);

/// Gives the last latch write 50 ms, and reads.
double readAfterSettling(FirmwareInterface& fi, const char* point);

/// The same, with the reading in the log.
double readAndLog(FirmwareInterface& fi, const char* point);

/// Writes a DAC and reads what it drives, with both in the log.
double readAtCode(FirmwareInterface& fi, const char* latch, uint32_t code, const char* point);
