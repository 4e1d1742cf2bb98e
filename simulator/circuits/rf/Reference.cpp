#include "simulator/circuits/rf/Reference.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

constexpr double kNominalNf = 40.0;
constexpr uint32_t kNominalDivider = 3;
constexpr uint32_t kInternalReference = 0x01;
constexpr uint32_t kOscillatorMidScale = 8192;
constexpr uint32_t kTankPeak = 131;

constexpr double kRailVolts = 12.6;
constexpr double kCentreVolts = 0.8;
constexpr double kVoltsPerPpm = 0.25;
constexpr double kOscillatorPullPpm = 5.0;

} // namespace

Reference::Reference(Backplane& backplane)
    : m_control{backplane.addLatch("RF: REF_CTL", 3, kInternalReference)},
      m_divider{backplane.addLatch("RF: REF_DIVIDER", 8, kNominalDivider)},
      m_gainAndBandwidth{backplane.addLatch("RF: REF_PLL_GAIN_BW", 8, 155)},
      m_oscillatorDac{backplane.addLatch("RF: REF_INT_REF_OSC_TUNE_DAC", 14, kOscillatorMidScale)}
{
    backplane.addLatch("RF: REF_DOVREL_00", 12, 1800);
    backplane.addPoint("RF: REF_ABUS_GND", 0.001);
    backplane.addPoint("RF: +8.2VREG", 8.17);

    backplane.commands.addCommand("DIAGnostic:REFerence:NF", [this](auto& a) { m_nf = a.number(); });
    // A plain decimal: it is read into 20 bytes, which would cut off an exponent.
    backplane.commands.addQuery("DIAGnostic:REFerence:NF?", [this](auto&) { return std::to_string(m_nf); });
    backplane.presetting.subscribe([this] {
        m_nf = kNominalNf;
        m_tuneVolts = kCentreVolts;
    });
    backplane.elapsed.subscribe([this](double seconds) {
        const double target = std::clamp(lockVolts(), -kRailVolts, kRailVolts);
        m_tuneVolts = target + (m_tuneVolts - target) * std::exp(-seconds * settlingRate());
    });
    backplane.addPoint("RF: PELK_TUNE_VOLT", [this] { return m_tuneVolts; });
    backplane.addStatus("RF: INT_CONDITION", [this] { return locked() ? 0x80 : 0; });

    // The oscillator's level, and with it that of its multiples, peaks where its tank is tuned.
    const Latch& tank = backplane.addLatch("RF: REF_PELK_TANK_DAC", 8, kTankPeak);
    const auto level = [&tank] { return 1.0 / std::hypot(1.0, (tank.code() - kTankPeak) / 40.0); };
    backplane.addPoint("RF: 100MHZ_DET", [&backplane, level] { return 0.35 * level() + backplane.drift(-0.022); });
    backplane.addPoint("RF: 500MHZ_DET", [&backplane, level] { return 0.12 * level() + backplane.drift(-0.005); });
    backplane.addPoint("RF: 1GHZ_DET", [level] { return 0.2 * level(); });
}

/// The tuning voltage that would lock the loop, be it within the rails or not.
double Reference::lockVolts() const
{
    const bool hasReference = (m_control.value() & kInternalReference) != 0;
    const double division = m_nf / kNominalNf * m_divider.code() / kNominalDivider;
    const double pullPpm = kOscillatorPullPpm * (m_oscillatorDac.code() / kOscillatorMidScale - 1.0);
    return kCentreVolts + kVoltsPerPpm * (((hasReference ? division : 0.0) - 1.0) * 1e6 + pullPpm);
}

/// Per second. The low five bits switch in gain resistors of binary weight, active low; the top bit narrows the loop.
double Reference::settlingRate() const
{
    const uint32_t gain = ~m_gainAndBandwidth.value() & 0x1F;
    const bool narrow = (m_gainAndBandwidth.value() & 0x80) != 0;
    return gain * (narrow ? 6.0 : 20.0);
}

bool Reference::locked() const
{
    return std::abs(lockVolts()) < kRailVolts && std::abs(lockVolts() - m_tuneVolts) < 1.0;
}

} // namespace sim
