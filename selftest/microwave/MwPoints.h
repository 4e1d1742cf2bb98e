#pragma once

/// The test points that several microwave self-tests read.
namespace mw_point {
inline constexpr const char* ALC_REF = "MW: ALC_REF";
inline constexpr const char* DET_LVL = "MW: DET_LVL"; ///< the logger's output
inline constexpr const char* HIBx10 = "MW: HIBx10";   ///< the high-band detector
inline constexpr const char* INT_OUT = "MW: INT_OUT";
inline constexpr const char* LOBx10 = "MW: LOBx10";           ///< the low-band detector
inline constexpr const char* MOD_CURRENT = "MW: MOD_CURRENT"; ///< of the high-band modulator, in milliamperes
inline constexpr const char* MULT20_INP = "MW: MULT20_INP";   ///< the multiplier's input detector, positive
inline constexpr const char* MULT20_OUTP = "MW: MULT20_OUTP"; ///< its output detector, negative
} // namespace mw_point

/// The box temperature at which the limits of the microwave self-tests hold.
inline constexpr double kMwReferenceCelsius = 38.6;

/// The setting of MULT20_SW at which the multiplier's input detector can be read.
inline constexpr int kSwitchToInputDetector = 3;
/// The multiplier's attenuators count half decibels down from 63.
inline constexpr int kAttenuator8Db = 47;

/// From this level of CalTestUtils::getFrequencyOption up, the instrument has the 40 GHz doubler.
inline constexpr int kLowestDoublerOption = 4;
