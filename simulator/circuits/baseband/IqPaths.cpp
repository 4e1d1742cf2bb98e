/*
 * Models the analog path from the ARB's digital spectrum to the modulator inputs, and the voltages
 * seen at the test points on the way. The constructor stores each channel's errors in volts or as
 * ratios and registers the points. They hold callbacks, so a reading follows the latches as they
 * stand at that moment. The DAC's gain and offset serve two separate outputs: the summing node,
 * which the internal and external switches act on, and the external output, which they do not.
 */
#include "simulator/circuits/baseband/IqPaths.h"

namespace sim {
namespace {

constexpr double kMidScale = 32768.0;
constexpr double kPeakVolts = 1.4355; ///< at full scale and the highest gain
constexpr double kAuxCodesPerVolt = 3100.0;
constexpr double kCalSwitchVolts = 0.25;
constexpr double kOutputGain = 0.5;
constexpr double kCommonModeCodesPerVolt = 6800.0;
constexpr double kFineRange = 0.05;
constexpr double kAnalogCommonVolts = 0.0006;

} // namespace

// The registered points capture this object's address, so it has to stay in place for as long as
// they can be read.
IqPaths::IqPaths(Backplane& backplane, const BasebandLatches& latches, const Arb& arb)
    : m_backplane{backplane}, m_latches{latches}, m_arb{arb}
{
    addChannel(backplane, kI);
    addChannel(backplane, kQ);
    backplane.addPoint("BB: ACOM", kAnalogCommonVolts);
}

void IqPaths::addChannel(Backplane& backplane, IqChannel channel)
{
    const auto error = [&](const char* name) {
        return backplane.error((channel == kI ? "i_" : "q_") + std::string{name});
    };
    m_errors[channel] = {
        .dacOffsetVolts = error("dac_offset_mv") / 1000.0,
        .gainDacBow = error("gain_dac_bow"),
        .inputOffsetVolts = error("ext_in_offset_mv") / 1000.0,
        .inputLoading = error("ext_in_gain"),
        .outputOffsetVolts = error("ext_out_offset_mv") / 1000.0,
        .outputGain = error("ext_out_gain"),
    };

    const std::string letter = channel == kI ? "I" : "Q";
    backplane.addPoint("BB: ADC_INT_" + letter, [this, channel] { return internalVolts(channel); });
    backplane.addPoint("BB: ADC_INT_" + letter + "_BAR", [this, channel] { return -internalVolts(channel); });
    // The DAC's two currents add up to its full-scale current, whatever the data.
    backplane.addPoint("BB: ADC_INT_" + letter + "_CM", [this, channel] { return 0.5 * dacGain(channel); });
    backplane.addPoint("BB: ADC_EXT_" + letter, [this, channel] { return externalVolts(channel, 1.0); });
    backplane.addPoint("BB: ADC_EXT_" + letter + "_BAR", [this, channel] { return externalVolts(channel, -1.0); });
}

IqSpectrum IqPaths::output() const
{
    // The line at 0 Hz is put in first even when the ARB plays nothing, because the offsets exist
    // without a signal and internalVolts() reads the front line.
    IqSpectrum lines{{0.0, {nodeOffsetVolts(kI), nodeOffsetVolts(kQ)}}};
    for (const IqLine& digital : m_arb.output()) {
        // A digital line at 0 Hz adds to the offsets already in the front line. The others are
        // appended as they come.
        IqLine& line = digital.hz == 0.0 ? lines.front() : lines.emplace_back(IqLine{digital.hz, {}});
        for (const IqChannel channel : {kI, kQ}) {
            line.value[channel] += digital.value[channel] * dacGain(channel) * nodeGain(channel);
        }
    }
    return lines;
}

/// Volts at full scale.
double IqPaths::dacGain(IqChannel channel) const
{
    const double code = m_latches.channels[channel].gainDac.code();
    const double place = code / 1023.0;
    // The bow is a parabola that is 0 at both ends of the gain DAC and reaches the full error
    // halfway, so it leaves the end points alone.
    const double bow = 4.0 * place * (1.0 - place) * m_errors[channel].gainDacBow;
    // Code 0 still leaves 384/1407 of the peak, about 0.39 V, and code 1023 gives all of it,
    // 1.4355 V, before drift.
    return (kPeakVolts - m_backplane.drift(0.029)) * (code + 384.0) / 1407.0 * (1.0 + bow);
}

double IqPaths::dacOffsetVolts(IqChannel channel) const
{
    const auto& latches = m_latches.channels[channel];
    const double aux = latches.auxDac.code() / kAuxCodesPerVolt;
    // The auxiliary DAC gives only a magnitude and a separate latch its sign: code 3100 is 1 V, or
    // -1 V with the latch set.
    return m_errors[channel].dacOffsetVolts + (latches.auxNegative.isSet() ? -aux : aux);
}

/// From the DAC to the summing node.
double IqPaths::nodeGain(IqChannel channel) const
{
    // This cuts off the main DAC's signal and offset alike, but the external input and the
    // modulator's offset DAC still reach the node.
    if (m_latches.internalDisabled.isSet()) {
        return 0.0;
    }
    return m_latches.externalDisabled.isSet() ? 1.0 : 1.0 + m_errors[channel].inputLoading;
}

double IqPaths::nodeOffsetVolts(IqChannel channel) const
{
    const double input =
        m_errors[channel].inputOffsetVolts + (m_latches.externalCalSwitch.isSet() ? kCalSwitchVolts : 0);
    // The modulator's offset DAC is centred on mid-scale: 6210 codes above it add 0.1 V.
    return dacOffsetVolts(channel) * nodeGain(channel) + (m_latches.externalDisabled.isSet() ? 0.0 : input) +
           (m_latches.channels[channel].modulatorOffsetDac.code() - kMidScale) / kModulatorOffsetCodesPerVolt;
}

double IqPaths::internalVolts(IqChannel channel) const
{
    return output().front().value[channel].real();
}

/// `side` is 1 for the true side and -1 for its complement.
double IqPaths::externalVolts(IqChannel channel, double side) const
{
    double dacVolts = dacOffsetVolts(channel);
    for (const IqLine& line : m_arb.output()) {
        // Only the part at 0 Hz counts, since the point shows a steady voltage.
        dacVolts += line.hz == 0.0 ? line.value[channel].real() * dacGain(channel) : 0.0;
    }

    // The upper half of the common-mode range sags with temperature.
    const double steps = m_latches.channels[channel].commonModeDac.code() - kMidScale;
    const double sag = steps > 0.0 ? m_backplane.drift(0.08) * steps / kMidScale : 0.0;
    // At 6800 steps above mid-scale the common mode is 1 V less the sag, and the fine range
    // shrinks that to a twentieth, 0.05 V.
    const double commonMode =
        (steps / kCommonModeCodesPerVolt - sag) * (m_latches.commonModeFine.isSet() ? kFineRange : 1);

    const Errors& errors = m_errors[channel];
    // Only the DAC's part changes sign with the side. The common mode and the output offset are
    // the same on both, so they cancel in the difference of the two points.
    return side * dacVolts * kOutputGain * (1.0 + errors.outputGain) + commonMode + errors.outputOffsetVolts;
}

} // namespace sim
