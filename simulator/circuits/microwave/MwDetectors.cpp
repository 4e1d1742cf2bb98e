#include "simulator/circuits/microwave/MwDetectors.h"

#include "simulator/circuits/microwave/Multiplier.h"
#include "simulator/circuits/microwave/MwLevelSupplies.h"

#include <algorithm>

namespace sim {
namespace {

/// Well below it a diode's voltage follows the power, and well above it the amplitude.
constexpr double kKneeVolts = 0.1;
constexpr double kPreamplifierOffsetVolts = 0.0002;

/// The diode's law, backwards: in proportion to the power.
double squaredVolts(double volts, double kneeVolts)
{
    return volts * (volts + 2.0 * kneeVolts);
}

/// From -1 to 1.
double trim(const Latch& dac)
{
    return dac.code() / 2048.0 - 1.0;
}

} // namespace

/// Squared volts for each milliwatt: 1.2 V at 10 dBm. The high-band detector is not compensated for temperature.
double MwDetectors::sensitivity(Band band) const
{
    return 0.168 * (band == Band::High ? fromDb(m_backplane.drift(-3.07)) : 1.0);
}

double MwDetectors::rectifiedVolts(Band band, double milliwatts) const
{
    const bool inPath = band == Band::High || m_backplane.frequencyHz() < kMultipliedFromHz;
    return inPath ? std::sqrt(kKneeVolts * kKneeVolts + sensitivity(band) * milliwatts) - kKneeVolts : 0.0;
}

double MwDetectors::volts(Band band, double milliwatts) const
{
    return -rectifiedVolts(band, milliwatts) - kPreamplifierOffsetVolts;
}

double MwDetectors::loggedDbm(double milliwatts) const
{
    const Band band = m_backplane.frequencyHz() > 2e9 ? Band::High : Band::Low;
    double volts = std::max(rectifiedVolts(band, milliwatts) - 0.0024 * trim(m_latches.detectorOffsetDac), 1e-7);
    volts *= 1.0 + 0.03 * trim(m_latches.bulkResistanceDac) * volts;
    const double kneeVolts = kKneeVolts * (1.0 - 0.8 * trim(m_latches.breakPointDac));

    // The logger's high-band input drifts the other way, so that the loop does not.
    return toDb(squaredVolts(volts, kneeVolts) / sensitivity(band));
}

double MwDetectors::limitingDb(double milliwatts) const
{
    const uint32_t selected = m_latches.limitSelect.value();
    if (selected != 1 && selected != 2) {
        return 0.0;
    }
    const double dacVolts = -MwLevelSupplies::kNegativeReferenceVolts * m_latches.limitDac.code() / 4095.0;
    const double limitVolts = 0.025 + dacVolts / 1.435 - kPreamplifierOffsetVolts;
    const double volts = rectifiedVolts(selected == 1 ? Band::Low : Band::High, milliwatts);
    return std::max(toDb(squaredVolts(volts, kKneeVolts) / squaredVolts(limitVolts, kKneeVolts)), 0.0);
}

/// The amplifier leaves its upper rail as the limit is reached, and half a decibel later sits on a clamp diode.
double MwDetectors::limiterVolts(double milliwatts) const
{
    const double idleVolts = 4.0 + m_backplane.drift(-0.16);
    const double clampedVolts = -0.6 + m_backplane.drift(0.03);
    return std::lerp(idleVolts, clampedVolts, std::min(limitingDb(milliwatts) / 0.5, 1.0));
}

} // namespace sim
