#pragma once

/// The test points that several microwave self-tests read.
namespace mw_point {
inline constexpr const char* ALC_REF = "MW: ALC_REF";
inline constexpr const char* DET_LVL = "MW: DET_LVL"; ///< the logger's output
inline constexpr const char* HIBx10 = "MW: HIBx10";   ///< the high-band detector
inline constexpr const char* INT_OUT = "MW: INT_OUT";
inline constexpr const char* LOBx10 = "MW: LOBx10";           ///< the low-band detector
inline constexpr const char* MOD_CURRENT = "MW: MOD_CURRENT"; ///< of the high-band modulator, in milliamperes
} // namespace mw_point

/// The box temperature at which the limits of the microwave self-tests hold.
inline constexpr double kMwReferenceCelsius = 38.6;
