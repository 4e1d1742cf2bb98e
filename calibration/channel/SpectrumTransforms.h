#pragma once

#include <span>

// Computations on a curve of levels over frequency.

inline constexpr double kPi = 3.14159265358979;
inline constexpr int kMostCurvePoints = 350;

/// dBm to volts RMS across 50 ohms.
void convertDBmToVrms(std::span<double> values);

/// Divides every value by the one at size / 2.
void normalizeToCenter(std::span<double> values);

/// Make the first `count` values the upper half of a curve of 2 * count - 1, for which `values` must have room.
/// The asymmetric form negates the lower half.
void shiftAndSymetricMirror(std::span<double> values, int count);
void shiftAndAsymetricMirror(std::span<double> values, int count);

/// The discrete Hilbert transform. `output` is as long as `input`.
void linHilbert(std::span<const double> input, std::span<double> output);

/// False, with the reason logged, unless every value is positive and finite.
[[nodiscard]] bool areMagnitudes(std::span<const double> values);

/// The phases, in radians, of the minimum-phase response that has these magnitudes, less their straight line, which
/// is a mere delay. `phases` is as long as `magnitudes`. False, with the reason logged, unless there are 2 to
/// kMostCurvePoints magnitudes.
[[nodiscard]] bool phaseApproximation(std::span<const double> magnitudes, std::span<double> phases);
