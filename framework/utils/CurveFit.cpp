#include "framework/utils/CalTestUtils.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

using Values = std::span<const double>;

constexpr int kMaxEquations = CalTestUtils::kMaxEquations;
constexpr int kMaxDegree = kMaxEquations - 1;

void reportFit(const char* text)
{
    logError("CalTestUtils::polynomialCurvefit", "%s\n", text);
}

bool refuseFit(const char* text)
{
    reportFit(text);
    return false;
}

bool refuseSystem(const char* text)
{
    logError("CalTestUtils::solveLinearEquations", "%s\n", text);
    return false;
}

bool allFinite(Values values)
{
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

/// The fit works on x / xRange and (y - yMin) / yRange, which keeps the sums of powers near 1.
struct Normalisation {
    double xRange;
    double yMin;
    double yRange;
};

Normalisation normalisationOf(Values x, Values y)
{
    const double yMin = CalTestUtils::minValue(y);
    return {CalTestUtils::maxValue(x) - CalTestUtils::minValue(x), yMin, CalTestUtils::maxValue(y) - yMin};
}

struct NormalEquations {
    int size;
    double a[kMaxEquations][kMaxEquations];
    double b[kMaxEquations];
};

NormalEquations buildEquations(Values x, Values y, int degree, const Normalisation& scale)
{
    NormalEquations system{.size = degree + 1};
    std::array<double, 2 * kMaxDegree + 1> powerSums{};
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double scaledX = x[i] / scale.xRange;
        const double scaledY = (y[i] - scale.yMin) / scale.yRange;
        double power = 1.0;
        for (int k = 0; k <= 2 * degree; ++k) {
            powerSums[k] += power;
            if (k <= degree) {
                system.b[k] += scaledY * power;
            }
            power *= scaledX;
        }
    }
    for (int row = 0; row < system.size; ++row) {
        std::copy_n(powerSums.begin() + row, system.size, system.a[row]);
    }
    return system;
}

void undoNormalisation(std::span<double> coef, const Normalisation& scale)
{
    for (std::size_t k = 0; k < coef.size(); ++k) {
        coef[k] = coef[k] * scale.yRange / std::pow(scale.xRange, static_cast<double>(k));
    }
    coef[0] += scale.yMin;
}

void logEquations(const NormalEquations& system)
{
    logText(HIGH, "\nLeast-Squares Linear system of Equations AC = B\n");
    for (int row = 0; row < system.size; ++row) {
        for (int column = 0; column < system.size; ++column) {
            logText(HIGH, "%12.11g  ", system.a[row][column]);
        }
        logText(HIGH, " = %12.11g\n", system.b[row]);
    }
}

void logFit(Values x, Values y, Values coef, int degree)
{
    logText(HIGH, "\n\n%3s%13s\n", "Deg", "polyCoef[i]");
    for (int k = 0; k <= degree; ++k) {
        logText(HIGH, "%3d  %12.11g\n", k, coef[k]);
    }
    logText(LOW, "\n\n%3s%13s%13s%13s%13s\n", "pt", "xData[i]", "yData[i]", "Result", "Error");
    for (int i = 0; i < std::ssize(x); ++i) {
        const double fitted = CalTestUtils::evaluatePolynomial(coef, x[i], degree);
        logText(LOW, "%3d  %12.11g  %12.11g  %12.11g  %12.11g\n", i, x[i], y[i], fitted, y[i] - fitted);
    }
}

using RowOrder = std::array<int, kMaxEquations>;

/// LU decomposition in place, with partial pivoting through `order`. False at the first pivot of 0.
bool factorise(int n, double (*a)[kMaxEquations], RowOrder& order)
{
    std::iota(order.begin(), order.end(), 0);
    for (int k = 0; k < n; ++k) {
        for (int i = k + 1; i < n; ++i) {
            if (std::abs(a[order[i]][k]) > std::abs(a[order[k]][k])) {
                std::swap(order[k], order[i]);
            }
        }
        const double* pivotRow = a[order[k]];
        if (pivotRow[k] == 0.0) {
            return false;
        }
        for (int i = k + 1; i < n; ++i) {
            double* row = a[order[i]];
            row[k] /= pivotRow[k];
            for (int j = k + 1; j < n; ++j) {
                row[j] -= row[k] * pivotRow[j];
            }
        }
    }
    return true;
}

} // namespace

bool CalTestUtils::polynomialCurvefit(Values x, Values y, int degree, std::span<double> coef)
{
    const std::size_t terms = static_cast<std::size_t>(std::max(degree, 0)) + 1;
    initArray(coef.first(std::min(terms, coef.size())), 0.0);
    if (x.empty() || y.size() < x.size()) {
        return refuseFit("Not enough data points for requested degree.");
    }
    y = y.first(x.size());
    if (coef.size() < terms || !allFinite(x) || !allFinite(y)) {
        return refuseFit("No Solution Possible.");
    }

    const Normalisation scale = normalisationOf(x, y);
    if (scale.yRange == 0.0) {
        coef[0] = scale.yMin;
        return true;
    }
    if (scale.xRange == 0.0) {
        return refuseFit("No Solution Possible.");
    }
    if (degree <= 0) {
        return refuseFit("Degree must be greater than 0.");
    }
    if (x.size() < terms) {
        return refuseFit("Not enough data points for requested degree.");
    }
    if (degree > kMaxDegree) {
        reportFit("Degree clipped to 5.");
        degree = kMaxDegree;
    }

    NormalEquations system = buildEquations(x, y, degree, scale);
    logEquations(system);
    const bool solved = solveLinearEquations(system.size, system.a, system.b, coef.data());
    undoNormalisation(coef.first(system.size), scale);
    logFit(x, y, coef, degree);
    return solved && (allFinite(coef.first(system.size)) || refuseFit("No Solution Possible."));
}

bool CalTestUtils::solveLinearEquations(int n, double (*a)[kMaxEquations], const double* b, double* solution)
{
    if (n < 1 || n > kMaxEquations) {
        return refuseSystem("Number of equations out of range.");
    }
    RowOrder order{};
    if (!factorise(n, a, order)) {
        return refuseSystem("Matrix is singular.  No solution possible.");
    }

    std::array<double, kMaxEquations> forward{};
    for (int i = 0; i < n; ++i) {
        const double* row = a[order[i]];
        forward[i] = b[order[i]] - std::inner_product(row, row + i, forward.begin(), 0.0);
    }
    for (int i = n - 1; i >= 0; --i) {
        const double* row = a[order[i]];
        solution[i] = (forward[i] - std::inner_product(row + i + 1, row + n, solution + i + 1, 0.0)) / row[i];
    }
    return true;
}

double CalTestUtils::evaluatePolynomial(Values coef, double x, int degree)
{
    double value = coef[degree];
    for (int i = degree - 1; i >= 0; --i) {
        value = coef[i] + x * value;
    }
    return value;
}
