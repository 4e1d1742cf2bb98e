#include "simulator/circuits/rf/Synthesizer.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

constexpr uint32_t kLoopOpen = 0;
constexpr uint32_t kLoopClosed = 2;
constexpr double kPretuneVoltsPerCode = 20.0 / 4096;
constexpr double kIntegratorGain = 3.49; // from its test point to the VCO

constexpr uint32_t kFilterSelect = 0x07;
constexpr uint32_t kSecondDoublerBandSelect = 0x18;
constexpr uint32_t kSecondDoublerOn = 0x20;
constexpr uint32_t kDividerBypassed = 0x40;

/// The filters behind the first doubler.
struct Filter {
    double fromHz;
    double toHz;
    uint32_t code;
    uint32_t secondDoublerBand;
};

constexpr Filter kFilters[] = {{1.5e9, 1.9e9, 2, 0x10}, {1.9e9, 2.4e9, 1, 0x18}, {2.4e9, 3.0e9, 5, 0x08}};

struct Divider {
    double toHz; ///< at its output
    uint32_t code;
    double ratio;
};

constexpr Divider kDividers[] = {{375e6, 99, 8}, {600e6, 69, 4}, {750e6, 33, 4},
                                 {950e6, 56, 2}, {1.5e9, 0, 2},  {3.0e9, 116, 1}};

/// The first band that reaches beyond `hz`, else the last.
template <class Band, std::size_t Count>
const Band& bandOf(const Band (&bands)[Count], double hz)
{
    return *std::find_if(bands, bands + Count - 1, [hz](const Band& band) { return hz < band.toHz; });
}

/// Nothing for a code that selects no path.
template <class Band, std::size_t Count>
const Band* selected(const Band (&bands)[Count], uint32_t code)
{
    const Band* band = std::ranges::find(bands, code, &Band::code);
    return band != bands + Count ? band : nullptr;
}

double nominalTuneVolts(double loopHz)
{
    return 2.0 + 16.0 * (loopHz - 1.5e9) / 1.5e9;
}

} // namespace

Synthesizer::Synthesizer(Backplane& backplane)
    : m_backplane{backplane},
      m_pretune{backplane.addLatch("RF: SYNTH_PRETUNE_DAC", 12)},
      m_loopMux{backplane.addLatch("RF: SYNTH_OPEN_LOOP_MUX", 2, kLoopClosed)},
      m_filter{backplane.addLatch("RF: SYNTH_FILTER", 7)},
      m_divider{backplane.addLatch("RF: SYNTH_DIVIDER", 7)}
{
    backplane.addPoint("RF: SYNTH_ABUS_GND", -0.001);
    backplane.addPoint("RF: +3.3_SYN", 3.28);
    backplane.addPoint("RF: -5V_REG", -5.03);

    backplane.frequencySet.subscribe([this] { followOutputFrequency(); });
    backplane.commands.addCommand("DIAGnostic:SYNThesizer:FREQuency", [this](auto& a) { tune(a.number()); });
    backplane.commands.addCommand("DIAGnostic:FRACn:FREQuency", [this](auto& a) { m_loopHz = a.number(); });

    backplane.addStatus("RF: INT_CONDITION", [this] { return phaseDetectorBits(); });
    backplane.addPoint("RF: INT_OUTPUT",
                       [this] { return m_loopMux.value() == kLoopOpen ? 0.0 : tuningErrorVolts() / kIntegratorGain; });

    // Every stage loses level with frequency and with heat.
    backplane.addPoint("RF: VCO_RF_DET", [this] { return 0.6 - 0.05e-9 * m_loopHz; });
    backplane.addPoint("RF: MULT_OUTPUT", [this] {
        const double volts = 1.1 - 0.1e-9 * m_loopHz + m_backplane.drift(-0.14);
        return 0.01 + volts * std::sqrt(multiplierGain());
    });
    backplane.addPoint("RF: RF_DET", [this] {
        const double volts = 0.9 - 0.04e-9 * pathHz() + m_backplane.drift(-0.11);
        return 0.01 + volts * std::sqrt(pathGain());
    });
}

Spectrum Synthesizer::output() const
{
    return {{std::abs(pathHz() * m_multiple - m_mixerHz), pathGain()}};
}

void Synthesizer::followOutputFrequency()
{
    const double hz = m_backplane.frequencyHz();
    m_mixerHz = hz < 250e6 ? 1e9 : 0.0;
    m_multiple = hz > 6e9 ? std::exp2(std::ceil(std::log2(hz / 6e9))) : 1.0;
    tune((hz + m_mixerHz) / m_multiple);
}

/// The firmware's part: it picks the path and pretunes the VCO by its nominal curve.
void Synthesizer::tune(double hz)
{
    const bool doubled = hz > 3e9;
    const Divider& divider = bandOf(kDividers, hz);
    m_loopHz = doubled ? hz / 2 : hz * divider.ratio;

    const Filter& filter = bandOf(kFilters, m_loopHz);
    m_filter.write(filter.code | (divider.ratio == 1 ? kDividerBypassed : 0) |
                   (doubled ? kSecondDoublerOn | filter.secondDoublerBand : 0));
    m_divider.write(divider.code);
    m_pretune.write(static_cast<uint32_t>(std::clamp(nominalTuneVolts(m_loopHz) / kPretuneVoltsPerCode, 0.0, 4095.0)));
}

/// What this VCO needs beyond its pretune. The integrator supplies it while the loop is closed.
double Synthesizer::tuningErrorVolts() const
{
    const double needed = nominalTuneVolts(m_loopHz) + 0.2 + m_backplane.drift(0.3);
    return needed - m_pretune.code() * kPretuneVoltsPerCode;
}

uint32_t Synthesizer::phaseDetectorBits() const
{
    constexpr uint32_t kNotOver = 0x08;
    constexpr uint32_t kNotUnder = 0x10;
    constexpr double kWindowVolts = 0.2;
    const double error = m_loopMux.value() == kLoopOpen ? tuningErrorVolts() : 0.0;
    return (error > -kWindowVolts ? kNotOver : 0) | (error < kWindowVolts ? kNotUnder : 0);
}

bool Synthesizer::doubling() const
{
    return (m_filter.value() & kSecondDoublerOn) != 0;
}

double Synthesizer::pathHz() const
{
    const Divider* divider = selected(kDividers, m_divider.value());
    return m_loopHz / (divider != nullptr ? divider->ratio : 1.0) * (doubling() ? 2.0 : 1.0);
}

/// In power, up to the divider's output. The filters overlap their neighbours by a tenth.
double Synthesizer::multiplierGain() const
{
    const Filter* filter = selected(kFilters, m_filter.value() & kFilterSelect);
    const Divider* divider = selected(kDividers, m_divider.value());
    if (filter == nullptr || divider == nullptr) {
        return 0.0;
    }
    const bool inBand = m_loopHz > 0.9 * filter->fromHz && m_loopHz < 1.1 * filter->toHz;
    const bool belowCutOff = m_loopHz / divider->ratio < 1.1 * divider->toHz;
    return inBand && belowCutOff ? 1.0 : 0.01;
}

/// The second doubler has no drive unless the divider is bypassed, and a filter behind it for each one ahead of it.
double Synthesizer::pathGain() const
{
    if (!doubling()) {
        return multiplierGain();
    }
    const Filter* filter = selected(kFilters, m_filter.value() & kFilterSelect);
    if (filter == nullptr || (m_filter.value() & kDividerBypassed) == 0) {
        return 0.0;
    }
    const bool inBand = (m_filter.value() & kSecondDoublerBandSelect) == filter->secondDoublerBand;
    return multiplierGain() * (inBand ? 1.0 : 0.01);
}

} // namespace sim
