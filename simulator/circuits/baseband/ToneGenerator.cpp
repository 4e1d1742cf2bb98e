#include "simulator/circuits/baseband/ToneGenerator.h"

#include "framework/host/ToneTable.h"

#include <numbers>

namespace sim {
namespace {

using namespace std::complex_literals;

constexpr const char* kWaveform = "WFM1:AUTOGEN_WAVEFORM_CAL1";

double withinBandwidth(double hz)
{
    constexpr double kBandwidthHz = 100e6;
    if (std::abs(hz) > kBandwidthHz) {
        throw BadCommand{"frequency out of range"};
    }
    return hz;
}

} // namespace

ToneGenerator::ToneGenerator(Backplane& backplane, Arb& arb, const ChannelResponse& response,
                             const ChannelCorrection& correction)
    : m_arb{arb}, m_response{response}, m_correction{correction}
{
    CommandParser& commands = backplane.commands;
    commands.addCommand("[SOURce]:RADio:ARB:GPL:TTABle", [this](auto& arguments) { play(table(arguments)); });
    commands.addCommand("[SOURce]:RADio:ARB:GPL:TONE", [this](auto& arguments) { play(singleTone(arguments)); });
    commands.addCommand("[SOURce]:RADio:ARB:BASeband:FREQuency:OFFSet:NLIMit",
                        [this](auto& arguments) { m_offsetHz = withinBandwidth(arguments.number()); });
    backplane.presetting.subscribe([this] { m_offsetHz = 0.0; });
}

/// A key, the spacing and the number of tones; then each tone's phase in degrees, and whether it is on.
/// Together they have the power of one tone at full scale.
ToneGenerator::Envelope ToneGenerator::table(const Arguments& arguments)
{
    constexpr int kHead = 3;
    const double key = arguments.number(0);
    const int count = arguments.integer(2);
    if ((key != kSkewToneTableKey && key != kDcToneTableKey) || count < 1 || arguments.size() - kHead != 2.0 * count) {
        throw BadCommand{"bad tone table"};
    }
    Envelope envelope;
    for (int tone = 0; tone < count; ++tone) {
        if (arguments.boolean(kHead + 2 * tone + 1)) {
            const double hz = withinBandwidth((tone - (count - 1) / 2.0) * arguments.number(1));
            envelope[hz] = std::polar(1.0, arguments.number(kHead + 2 * tone) * std::numbers::pi / 180.0);
        }
    }
    for (auto& [hz, amplitude] : envelope) {
        amplitude /= std::sqrt(envelope.size());
    }
    return envelope;
}

/// A cosine at full scale.
ToneGenerator::Envelope ToneGenerator::singleTone(const Arguments& arguments)
{
    const std::complex<double> half = arguments.choice({"I", "Q"}) == 0 ? 0.5 : 0.5i;
    const double hz = withinBandwidth(arguments.number(1));
    Envelope envelope{{hz, half}};
    envelope[-hz] += half;
    return envelope;
}

void ToneGenerator::play(Envelope envelope)
{
    m_envelope = std::move(envelope);
    m_arb.store(kWaveform, [this] { return lines(); });
    m_arb.play(kWaveform);
}

/// A tone X at f is X / 2 in I and X / 2j in Q, and their conjugates at -f. Only equal paths cancel the latter.
IqSpectrum ToneGenerator::lines() const
{
    std::map<double, std::array<std::complex<double>, 2>> parts;
    for (const auto& [toneHz, amplitude] : m_envelope) {
        const double hz = toneHz + m_offsetHz;
        const std::complex<double> half = 0.5 * amplitude * m_correction.rfGain(hz);
        for (const IqChannel channel : {kI, kQ}) {
            const std::complex<double> part = (channel == kI ? half : half / 1i) * m_correction.pathGain(channel, hz) *
                                              m_response.pathGain(channel, hz);
            parts[hz][channel] += part;
            parts[-hz][channel] += std::conj(part);
        }
    }
    IqSpectrum spectrum;
    for (const auto& [hz, value] : parts) {
        spectrum.push_back({hz, value});
    }
    return spectrum;
}

} // namespace sim
