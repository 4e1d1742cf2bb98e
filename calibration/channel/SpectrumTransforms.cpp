/*
 * Derives the phase that goes with a flatness curve from its magnitudes, through a Hilbert
 * transform of their logarithm. phaseApproximation refuses an unusable curve before it writes any
 * phase, then extends the curve to three times its length, takes logarithms, transforms, and keeps
 * the middle third less its straight line. The remaining public functions convert, normalize or
 * mirror values in place, in spans that the caller has sized.
 */
#include "calibration/channel/SpectrumTransforms.h"

#include "framework/support/SmartDoubleArray.h"
#include "framework/utils/CalTestUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace {

constexpr const char* kWhere = "CalRFFlatness::phaseApproximation";

void shiftAndMirror(std::span<double> values, int count, double lowerSign)
{
    // The span needs room for 2 * count - 1 values. Three values a, b, c become c, b, a, b, c,
    // with the lower two negated for a sign of -1. The copy starts at the far end, because its
    // last step overwrites the value that its first step reads.
    const int centre = count - 1;
    for (int distance = centre; distance >= 0; --distance) {
        values[centre + distance] = values[distance];
    }
    for (int distance = 1; distance < count; ++distance) {
        values[centre - distance] = lowerSign * values[centre + distance];
    }
}

/// Puts the curve in the middle third of `extended` and lets it run on at both ends, so that the transform's own edge
/// effects fall outside it. Each end keeps its last ratio for a third of the way; then the ratio fades towards 1.
void extend(std::span<const double> magnitudes, std::span<double> extended)
{
    const int n = static_cast<int>(magnitudes.size());
    // For 9 points and a ratio of 1.2, steps 0 to 3 use 1.2, step 4 uses 1.1 and step 5 about
    // 1.07.
    const auto faded = [steady = n / 3](double ratio, int i) {
        return i < steady ? ratio : (ratio - 1.0) / (i - steady + 1) + 1.0;
    };
    const double upperRatio = magnitudes[n - 1] / magnitudes[n - 2];
    const double lowerRatio = magnitudes[0] / magnitudes[1];

    std::ranges::copy(magnitudes, extended.begin() + n);
    for (int i = 0; i < n; ++i) {
        extended[2 * n + i] = extended[2 * n + i - 1] * faded(upperRatio, i);
        extended[n - 1 - i] = extended[n - i] * faded(lowerRatio, i);
    }
}

void takeLogarithmsBelowPeak(std::span<double> values)
{
    const double peak = CalTestUtils::maxValue(values);
    for (double& value : values) {
        value = std::log(value / peak);
    }
}

/// The straight line that fits `curve`, less the curve.
bool distanceBelowLine(std::span<const double> curve, std::span<double> distances)
{
    SmartDoubleArray storage{static_cast<unsigned int>(curve.size())};
    const auto indices = storage.values();
    std::iota(indices.begin(), indices.end(), 0.0);

    std::array<double, 2> line{};
    const bool fitted = CalTestUtils::polynomialCurvefit(indices, curve, 1, line);
    for (std::size_t i = 0; i < curve.size(); ++i) {
        // A phase that is straight over frequency is only a delay, so the line is taken out. In
        // this order the sign turns as well: 0.3 above the line gives -0.3. The values are filled
        // in even if the fit failed.
        distances[i] = CalTestUtils::evaluatePolynomial(line, indices[i], 1) - curve[i];
    }
    return fitted;
}

void logCurve(const char* title, const char* phaseHeading, std::span<const double> magnitudes,
              std::span<const double> phases)
{
    CalTestUtils::writeLogfileText(HIGH, title);
    logText(HIGH, "%s\t%s\t%s\n", "Index", "Magnitude", phaseHeading);
    for (int i = 0; i < std::ssize(magnitudes); ++i) {
        logText(HIGH, "%4d\t%f\t%f\n", i, magnitudes[i], phases[i]);
    }
}

} // namespace

void convertDBmToVrms(std::span<double> values)
{
    constexpr double kVoltsAtZeroDbm = 0.224;
    for (double& value : values) {
        value = kVoltsAtZeroDbm * CalTestUtils::dbToLinear(value, false);
    }
}

void normalizeToCenter(std::span<double> values)
{
    if (values.empty()) {
        return;
    }
    // Copied first, because the loop divides the centre too.
    const double centre = values[values.size() / 2];
    for (double& value : values) {
        value /= centre;
    }
}

void shiftAndSymetricMirror(std::span<double> values, int count)
{
    shiftAndMirror(values, count, 1.0);
}

void shiftAndAsymetricMirror(std::span<double> values, int count)
{
    shiftAndMirror(values, count, -1.0);
}

// Sums directly, over about n * n / 2 terms. The output must not be the input, which is read anew
// for each result.
void linHilbert(std::span<const double> input, std::span<double> output)
{
    const int n = static_cast<int>(input.size());
    for (int i = 0; i < n; ++i) {
        output[i] = 0.0;
        // Only the inputs at an odd distance count.
        for (int j = (i + 1) % 2; j < n; j += 2) {
            // The distance is odd and so never zero. Neighbours on the two sides count with
            // opposite signs, so a flat curve cancels except towards the ends.
            output[i] += 2.0 * input[j] / ((i - j) * kPi);
        }
    }
}

bool areMagnitudes(std::span<const double> values)
{
    // A NaN fails the comparison, an infinity the second test; an empty span passes.
    const bool usable = std::ranges::all_of(values, [](double value) { return value > 0.0 && std::isfinite(value); });
    if (!usable) {
        logError("areMagnitudes", "A magnitude is not a positive number.\n");
    }
    return usable;
}

bool phaseApproximation(std::span<const double> magnitudes, std::span<double> phases)
{
    logText(HIGH, "\n******* Phase Flatness *******\n");
    const auto n = static_cast<unsigned int>(magnitudes.size());
    // The ratios at the ends need two points.
    if (n < 2 || n > kMostCurvePoints) {
        logError(kWhere, "No phase can be derived from %u points.\n", n);
        return false;
    }
    if (!areMagnitudes(magnitudes)) {
        return false;
    }

    SmartDoubleArray extended{3 * n};
    SmartDoubleArray transform{3 * n};
    extend(magnitudes, extended.values());
    takeLogarithmsBelowPeak(extended.values());
    linHilbert(extended.values(), transform.values());
    logCurve("\nExtended Magnitude and Phase\n", "Phase (rad)", extended.values(), transform.values());

    // The middle third lines up point by point with the given magnitudes.
    const bool fitted = distanceBelowLine(transform.values().subspan(n, n), phases);
    logCurve("\nMagnitude and Phase\n", "Phase", magnitudes, phases);
    return fitted;
}
