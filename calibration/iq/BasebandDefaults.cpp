/*
 * Expands short tables of points into a frequency grid and into two curves that can be read at any
 * frequency in kHz. fillGridKhz() walks the lower stretches, which both builds share, and then the
 * upper ones of the chosen build. rmsTarget() and prelevelCode() interpolate between knots and
 * round the result. The tables are constant and the objects only point at them, so the calls need
 * no order.
 */
#include "calibration/iq/BasebandDefaults.h"

#include "framework/utils/CalTestUtils.h"

#include <algorithm>
#include <cmath>

namespace {

using Stretch = BasebandDefaults::Stretch;
using Knot = BasebandDefaults::Knot;

// A band edge is two points 1 kHz apart, so that no value is interpolated across it.

constexpr Stretch kLowerGrid[] = {{100, 1},    {200, 1},     {500, 1},     {1'000, 1},   {5'000, 1},
                                  {10'000, 1}, {220'000, 7}, {249'999, 1}, {250'000, 1}, {380'000, 26}};

constexpr Stretch kEarlyGrid[] = {{1'000'000, 31}, {1'512'000, 21}, {3'000'000, 62},
                                  {3'000'001, 1},  {4'500'000, 71}, {6'000'000, 71}};
constexpr Knot kEarlyRmsTarget[] = {
    {1'512'000, 0.033}, {3'000'000, 0.022122}, {4'500'000, 0.01184}, {6'000'000, 0.043}};
constexpr Knot kEarlyPrelevel[] = {{100, 17823},       {249'999, 16800},   {250'000, 35701},  {1'000'000, 17825},
                                   {1'512'000, 15983}, {3'000'000, 19205}, {6'000'000, 29136}};

// These 259 steps and the 41 of kLowerGrid make 300 points, exactly kMostPoints, so another step
// here needs a higher limit.
constexpr Stretch kLateGrid[] = {{395'999, 1},    {396'000, 1},   {627'999, 13},   {628'000, 1},    {999'999, 20},
                                 {1'000'000, 1},  {1'180'000, 8}, {1'840'000, 30}, {2'499'999, 30}, {2'500'000, 1},
                                 {2'999'999, 25}, {3'000'000, 1}, {4'499'999, 66}, {4'500'000, 1},  {6'000'000, 60}};
constexpr Knot kLateRmsTarget[] = {
    {1'180'000, 0.033}, {3'000'000, 0.022569}, {4'500'000, 0.018337}, {6'000'000, 0.028413}};
constexpr Knot kLatePrelevel[] = {{100, 22708},       {249'999, 21825},   {250'000, 38341},  {1'000'000, 22719},
                                  {1'840'000, 21142}, {3'000'000, 23924}, {6'000'000, 32590}};

/// Level at each knot and beyond the ends, so the curve has no corner and never overshoots.
double curveThrough(std::span<const Knot> knots, double khz)
{
    // The knots must rise in frequency, and there must be at least one. A frequency equal to a
    // knot takes that knot as `below`, which makes t 0 and gives its exact value.
    const auto above = std::find_if(knots.begin(), knots.end(), [&](const Knot& knot) { return knot.khz > khz; });
    if (above == knots.begin()) {
        return above->value;
    }
    const Knot& below = *(above - 1);
    if (above == knots.end()) {
        return below.value;
    }
    const double t = (khz - below.khz) / (above->khz - below.khz);
    // The weight has zero slope at both ends. For the early prelevel at 1'884'000 kHz, t is 0.25
    // and the weight 0.15625, which gives 15983 + 0.15625 * 3222 = 16486.4.
    return std::lerp(below.value, above->value, t * t * (3.0 - 2.0 * t));
}

} // namespace

const BasebandDefaults& BasebandDefaults::forRfBoard(int hardwareId)
{
    static constexpr BasebandDefaults kEarly{kEarlyGrid, kEarlyRmsTarget, kEarlyPrelevel};
    static constexpr BasebandDefaults kLate{kLateGrid, kLateRmsTarget, kLatePrelevel};
    return hardwareId < 5 ? kEarly : kLate;
}

int BasebandDefaults::fillGridKhz(double* khz) const
{
    constexpr int kToWholeMhz = 3;
    int count = 0;
    double from = 0.0;
    for (const auto stretches : {std::span<const Stretch>{kLowerGrid}, m_upperGrid}) {
        for (const Stretch& stretch : stretches) {
            for (int step = 1; step < stretch.steps; ++step) {
                // Only the points inside a stretch are rounded. The first of 13 steps from 396'000
                // to 627'999 falls at 413'846 and becomes 414'000.
                khz[count++] = CalTestUtils::pround(from + (stretch.khz - from) * step / stretch.steps, kToWholeMhz);
            }
            // The end is stored unrounded, or an edge such as 249'999 would merge with 250'000.
            khz[count++] = from = stretch.khz;
        }
    }
    return count;
}

double BasebandDefaults::rmsTarget(double khz) const
{
    return CalTestUtils::pround(curveThrough(m_rmsTarget, khz), -6);
}

double BasebandDefaults::prelevelCode(double khz) const
{
    return CalTestUtils::pround(curveThrough(m_prelevel, khz), 0);
}
