#include "simulator/circuits/baseband/IqModulator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {
namespace {

/// The length of the IQ vector that gives 1 mW.
constexpr double kNominalVolts = 0.55;

struct LowPass {
    uint32_t code;
    double edgeHz;
};

// Ascending edges are required, because selectFilter() takes the first filter whose edge lies
// above the LO.
constexpr LowPass kFilters[] = {
    {91, 396e6}, {11, 628e6}, {251, 1e9}, {171, 1.55e9}, {255, 2.5e9}, {243, 3.000001e9}, {252, 4.5e9}, {254, 6.1e9},
};

} // namespace

IqModulator::IqModulator(Backplane& backplane, BasebandLatches& latches, const IqPaths& paths, const Prelevel& prelevel,
                         const SignalSource& input)
    : m_backplane{backplane},
      m_latches{latches},
      m_paths{paths},
      m_prelevel{prelevel},
      m_input{input},
      m_iOffsetMv{errorLine(backplane, "i_offset_mv")},
      m_qOffsetMv{errorLine(backplane, "q_offset_mv")},
      m_gain{errorLine(backplane, "iq_gain")},
      m_quadratureDegrees{errorLine(backplane, "quadrature_deg")}
{
    backplane.addPoint("BB: ABUS_VECTOR_BRD_OUT", [this] { return detectorVolts(); });
    backplane.addPoint("BB: ABUS_QUAD_LOOP", [this] {
        // Apart from drift, codes 0 to 65535 span -2 V to +2 V, with mid-scale practically at 0 V.
        return (4.0 - m_backplane.drift(0.075)) * (m_latches.quadratureDac.code() / 65535.0 - 0.5);
    });
    backplane.frequencySet.subscribe([this] { selectFilter(); });
}

IqModulator::Line IqModulator::errorLine(Backplane& backplane, const std::string& name)
{
    return {backplane.error(name), backplane.error(name + "_per_ghz")};
}

Spectrum IqModulator::output() const
{
    return m_prelevel.inPath() ? modulated() : m_input.output();
}

IqModulator::Imbalance IqModulator::imbalance() const
{
    // The first number of an error holds at 1 GHz, so at 3 GHz twice the slope is added.
    const auto now = [this](const Line& line) { return line.atOneGhz + line.perGhz * (m_prelevel.loHz() / 1e9 - 1.0); };
    return {{now(m_iOffsetMv) / 1000.0, now(m_qOffsetMv) / 1000.0}, now(m_gain), now(m_quadratureDegrees)};
}

Spectrum IqModulator::modulated() const
{
    const Imbalance errors = imbalance();
    const double trim = (m_latches.quadratureDac.code() - 32768.0) * kDegreesPerQuadratureCode;
    const double degrees = 90.0 + errors.quadratureDegrees + trim;
    const std::complex<double> qAxis = std::polar(1.0, degrees * std::numbers::pi / 180.0) * (1.0 - errors.gain);

    IqSpectrum lines = m_paths.output();
    for (const IqChannel channel : {kI, kQ}) {
        // Offsets are DC and come out at the carrier, so the first line must be the one at 0 Hz,
        // and the list must not be empty.
        lines.front().value[channel] += errors.offsetVolts[channel];
    }

    const double carrierHz = m_input.output().front().hz;
    const double milliwattsPerSquareVolt = std::pow(conversionGain() / kNominalVolts, 2) * filterGain();
    Spectrum tones;
    for (const auto& [hz, volts] : lines) {
        // With Q = jI an ideal modulator cancels the line. A gain error of 0.01 leaves 1.01 - 0.99
        // = 0.02 of I, against 2 for the opposite sideband, so the image lies 40 dB down.
        const std::complex<double> envelope = (1.0 + errors.gain) * volts[kI] + qAxis * volts[kQ];
        tones.push_back({carrierHz + hz, std::norm(envelope) * milliwattsPerSquareVolt});
    }
    return tones;
}

/// The mixers limit, so that the LO's level matters little until it is far too low; their bias has a broad optimum.
double IqModulator::conversionGain() const
{
    // Code 43000 is the optimum. Half of it is an error of -0.5 and costs 0.6 x 0.25, leaving a
    // factor of 0.85 in amplitude.
    const double biasError = m_latches.loBiasDac.code() / 43000.0 - 1.0;
    return std::tanh(3.0 * m_prelevel.loAmplitude()) * (1.0 - 0.6 * biasError * biasError);
}

/// A code that is no filter's leaves the path open.
double IqModulator::filterGain() const
{
    const auto* filter = std::ranges::find(kFilters, m_latches.filter.value(), &LowPass::code);
    // A power gain, unlike conversionGain(), so the caller does not square it. It is about 0.99 at
    // the filter's edge and falls to about 1/2300 at twice the edge.
    return filter == std::end(kFilters) ? 0.0 : 1.0 / (1.0 + std::pow(m_prelevel.loHz() / (1.3 * filter->edgeHz), 18));
}

/// A diode, square-law below its knee and linear above. It loses more with temperature at the higher frequencies.
double IqModulator::detectorVolts() const
{
    constexpr double kKneeVolts = 0.01;
    constexpr double kIdleVolts = 0.002;
    const double sensitivity = 1.0 - m_backplane.drift(0.01 + 0.011 * m_prelevel.loHz() / 1e9);
    const double rfVolts = sensitivity * kNominalVolts * std::sqrt(totalMilliwatts(modulated()));
    // Well below the knee the reading rises with rfVolts squared / 0.02: 1 mV adds 0.05 mV to the
    // idle level. At 0.55 V it adds about 0.54 V, nearly linear.
    return kIdleVolts + std::hypot(rfVolts, kKneeVolts) - kKneeVolts;
}

/// The firmware's part.
void IqModulator::selectFilter()
{
    const auto passes = [this](const LowPass& filter) { return m_prelevel.loHz() < filter.edgeHz; };
    // The search stops before the last entry, so find_if() returns that one when no other fits and
    // the dereference stays valid. An LO exactly on an edge takes the next filter: 1 GHz selects
    // code 171.
    m_latches.filter.write(std::find_if(std::begin(kFilters), std::end(kFilters) - 1, passes)->code);
}

} // namespace sim
