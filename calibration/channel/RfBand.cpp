#include "calibration/channel/RfBand.h"

#include "framework/support/AskNumber.h"
#include "framework/utils/CalTestUtils.h"

#include <algorithm>
#include <cmath>

namespace {

/// A band ends this far below the next one's first frequency.
constexpr double kEdgeGapHz = 1e3;

/// Nothing unless the band is a whole number of steps, as the falling sweep needs to meet the rising one's points.
std::optional<int> countPoints(double startHz, double stopHz, double stepHz)
{
    constexpr double kRounding = 1e-6;
    const double steps = (stopHz - startHz) / stepHz;
    const double whole = std::round(steps);
    const bool usable = stepHz > 0.0 && std::abs(steps - whole) < kRounding && whole >= 1.0 && whole < kMostCurvePoints;
    return usable ? std::optional{toInt(whole) + 1} : std::nullopt;
}

} // namespace

double RfBand::withinLimits(double hz) const
{
    return CalTestUtils::clip(hz, lowHz, highHz);
}

double RfBand::detectorHz(double hz) const
{
    // The detector's calibration jumps here, so a point beyond this edge keeps to its own band's side.
    constexpr double kJumpHz = 3e9;
    if (highHz == kJumpHz && hz > highHz) {
        return highHz;
    }
    return lowHz == kJumpHz + kEdgeGapHz && hz < lowHz ? lowHz : hz;
}

RfBand::Tuning RfBand::tuningFor(double hz, double lastCarrierHz) const
{
    if (hz < lowHz || hz > highHz) {
        const double limitHz = hz < lowHz ? lowHz : highHz;
        return {limitHz, CalTestUtils::clip(hz - limitHz, -kReachHz, kReachHz), false};
    }
    if (hz <= lastCarrierHz + kReachHz) {
        return {lastCarrierHz, hz - lastCarrierHz, false};
    }
    // The new carrier must still reach the point before, which joins the segments. It overshoots by less than a step.
    double carrierHz = withinLimits(lastCarrierHz + 2.0 * kReachHz);
    if (carrierHz - (hz - stepHz) > kReachHz) {
        carrierHz -= stepHz;
    }
    return {carrierHz, hz - carrierHz, true};
}

bool RfBandPlan::load()
{
    const auto maxHz = askMaxFrequency();
    m_maxHz = maxHz.value_or(0.0);
    m_loaded = m_edgesHz.readFrequencies() && maxHz;
    return m_loaded;
}

std::optional<RfBand> RfBandPlan::next()
{
    if (!m_loaded || isComplete() || CalTestUtils::getAbortStatus()) {
        return std::nullopt;
    }
    RfBand band{};
    band.number = m_bandsRead;
    CalArray<4> index{band.indexName().c_str()};
    if (!index.readFrequencies(3)) {
        return std::nullopt;
    }
    band.startHz = index[0];
    const double stopHz = index[1];
    band.stepHz = index[2];
    const auto points = countPoints(band.startHz, stopHz, band.stepHz);
    if (!points) {
        logError("RfBandPlan::next", "The band is not 2 to %d points, whole positive steps apart: %s\n",
                 kMostCurvePoints, index.name());
        return std::nullopt;
    }
    band.points = *points;
    // A source of a smaller range needs no edges for the bands above it.
    if (isInRange(band) && band.number >= m_edgesHz.size()) {
        logError("RfBandPlan::next", "Band %d has no upper edge in: %s\n", band.number, m_edgesHz.name());
        return std::nullopt;
    }
    setLimits(band, stopHz);
    ++m_bandsRead;
    return band;
}

/// At the two ends of the range the fine pass keeps the carrier inside, and reaches out with the tone.
void RfBandPlan::setLimits(RfBand& band, double stopHz) const
{
    const bool fine = m_pass == Pass::Fine;
    if (band.number == 0) {
        band.lowHz = fine ? band.startHz + RfBand::kReachHz : band.startHz;
    } else {
        band.lowHz = std::max(band.startHz, m_edgesHz[band.number - 1]);
    }
    if (band.number == RfBand::kCount - 1) {
        band.highHz = fine ? std::min(stopHz, m_edgesHz[band.number]) : stopHz;
    } else {
        band.highHz = std::min(stopHz, m_edgesHz[band.number] - kEdgeGapHz);
    }
}

RfCorrection::RfCorrection(const RfBand& band)
    : magnitudes{Text<64>{bb_array::RF_FLATNESS_MAGNITUDE, band.number}.c_str()},
      phases{Text<64>{bb_array::RF_FLATNESS_PHASE, band.number}.c_str()}
{}

bool RfCorrection::writeWithPhases()
{
    return phases.setSize(magnitudes.size()) && phaseApproximation(magnitudes.values(), phases.values()) &&
           magnitudes.write() && phases.write();
}
