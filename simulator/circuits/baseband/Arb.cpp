#include "simulator/circuits/baseband/Arb.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

constexpr double kFullScale = 32767.0;
// A coefficient code of 16384 is a gain of 1, so the signed 16-bit range reaches to just under 2.
constexpr double kUnityCoefficient = 16384.0;
constexpr uint32_t kThroughBaseband = 0x4;

/// Either of the routing latch's two lowest digits may put the data latches in the place of the waveform.
constexpr uint32_t kFromLatches = 0xA;
// The second-lowest digit is 0xA, which makes source() take the data latches. The two lowest
// digits of the normal routing are 0 and F, so the waveform gets through.
constexpr uint32_t kBiasRouting = 0xBCAF;
constexpr uint32_t kNormalRouting = 0xBC0F;

double signedCode(const Latch& latch)
{
    // The low 16 bits are read as two's complement: 0xC000 is -16384, a coefficient of -1.
    return static_cast<int16_t>(latch.value());
}

} // namespace

Arb::Arb(Backplane& backplane, BasebandLatches& latches) : m_backplane{backplane}, m_latches{latches}
{
    CommandParser& commands = backplane.commands;
    commands.addSetting("[SOURce]:DM:STATe", m_settings.modulating, [this] { applyModulating(); });
    commands.addSetting("[SOURce]:RADio:ARB:STATe", m_settings.playing, [this] { applyPlaying(); });
    commands.addSetting("[SOURce]:RADio:ARB:RSCaling", m_settings.scalingPercent, [this] { applyScaling(); });
    // Needs no apply step, because the sine waveform reads the rate whenever its spectrum is asked
    // for.
    commands.addSetting("[SOURce]:RADio:ARB:SCLock:RATE", m_settings.sampleRateHz);
    commands.addCommand("[SOURce]:RADio:ARB:WAVeform", [this](auto& arguments) { select(arguments.text()); });
    commands.addCommand("[SOURce]:RADio:ARB:BASeband:FREQuency:OFFSet:PHASe:RESet", [](auto&) {});
    addBiasCommands();
    addMemoryCommands();

    // The backplane has preset the latches by now, so only the scaling must be written again. The
    // selection is dropped, but stored waveforms stay in memory.
    backplane.presetting.subscribe([this] {
        m_settings = {};
        applyScaling();
    });
}

/// On the first board a power search leaves the routing to the caller, unless its reference is the fixed one.
void Arb::addBiasCommands()
{
    CommandParser& commands = m_backplane.commands;
    commands.addSetting("DIAGnostic:BBG:BIQ", m_settings.biased, [this] { applyBias(true); });
    // Both bias commands share one setting. This one switches the routing in every case.
    commands.addSetting("DIAGnostic:POWer:ALC:SEARch:BIAS", m_settings.biased, [this] {
        applyBias(m_backplane.profile.boards.at("BB").hardwareId != 1 || m_settings.fixedSearchReference);
    });
    commands.addCommand("DIAGnostic:POWer:ALC:SEARch:REFerence", [this](const Arguments& arguments) {
        m_settings.fixedSearchReference = arguments.choice({"RMS", "FIXed"}) == 1;
    });
    commands.addQuery("[SOURce]:POWer:ALC:SEARch:REFerence?",
                      [this](auto&) { return m_settings.fixedSearchReference ? "FIX" : "RMS"; });
}

void Arb::addMemoryCommands()
{
    constexpr int kSineSamples = 200;
    CommandParser& commands = m_backplane.commands;
    commands.addCommand("[SOURce]:RADio:ARB:GENerate:TEST:WAVeforms", [this](auto&) {
        store("WFM1:SINE_TEST_WFM", [this] {
            using namespace std::complex_literals;
            const double hz = m_settings.sampleRateHz / kSineSamples;
            return IqSpectrum{{hz, {0.5, -0.5i}}, {-hz, {0.5, 0.5i}}};
        });
    });
    commands.addQuery("MEMory:SIZE?", [this](const Arguments& arguments) {
        return std::to_string(m_memory.contains(arguments.text()) ? 4 * kSineSamples : -1);
    });
    // Deleting an unknown name does nothing. Deleting the selected waveform leaves the generator
    // without a signal, since source() looks it up by name each time.
    commands.addCommand("MEMory:DELete", [this](auto& arguments) { m_memory.erase(arguments.text()); });
}

IqSpectrum Arb::output() const
{
    const auto coefficient = [this](int index) {
        return signedCode(*m_latches.coefficients[index]) / kUnityCoefficient;
    };
    IqSpectrum lines = source();
    for (IqLine& line : lines) {
        const auto [i, q] = line.value;
        line.value = {coefficient(0) * i + coefficient(1) * q, coefficient(2) * i + coefficient(3) * q};
    }
    return lines;
}

IqSpectrum Arb::source() const
{
    const uint32_t routing = m_latches.routing.value();
    // Tested before the waveform, so a routed bias wins over a generator that is playing. One
    // matching digit is enough to switch both channels.
    if ((routing & 0xF) == kFromLatches || (routing >> 4 & 0xF) == kFromLatches) {
        const auto& [i, q] = m_latches.channels;
        return {{0.0, {signedCode(i.data) / kFullScale, signedCode(q.data) / kFullScale}}};
    }
    const auto waveform = m_memory.find(m_settings.selected);
    return m_settings.playing && waveform != m_memory.end() ? waveform->second() : IqSpectrum{};
}

void Arb::store(const std::string& name, Waveform waveform)
{
    m_memory[name] = std::move(waveform);
}

void Arb::play(const std::string& name)
{
    // Throws for an unknown name before anything is switched on, so the earlier state is kept.
    select(name);
    m_settings.playing = true;
    applyPlaying();
}

void Arb::setTrim(double i, double q)
{
    m_settings.trim = {i, q};
    applyScaling();
}

void Arb::select(const std::string& name)
{
    if (!m_memory.contains(name)) {
        throw BadCommand{"no such waveform"};
    }
    m_settings.selected = name;
}

void Arb::applyModulating()
{
    Latch& bands = m_backplane.latch("RF: RF_BAND_SEL");
    // Changes bit 2 only and keeps the other band bits: 0x3 becomes 0x7 and goes back to 0x3.
    bands.write(m_settings.modulating ? bands.value() | kThroughBaseband : bands.value() & ~kThroughBaseband);
}

/// The generator takes IQ modulation along, and takes the place of the external inputs.
void Arb::applyPlaying()
{
    // These latches disable when set, so exactly one of the two sources is enabled. Stopping the
    // generator enables the external inputs but also switches modulation off.
    m_latches.internalDisabled.write(m_settings.playing ? 0 : 1);
    m_latches.externalDisabled.write(m_settings.playing ? 1 : 0);
    m_settings.modulating = m_settings.playing;
    applyModulating();
}

/// The bias is a full-scale constant at 45 degrees.
void Arb::applyBias(bool route)
{
    constexpr uint32_t kDiagonal = 23170;
    for (const auto& channel : m_latches.channels) {
        channel.data.write(m_settings.biased ? kDiagonal : 0);
    }
    if (route) {
        m_latches.routing.write(m_settings.biased ? kBiasRouting : kNormalRouting);
    }
}

/// The RF boards before hardware id 5 take less drive, so the firmware holds the signal back for them.
void Arb::applyScaling()
{
    const double drive = m_backplane.profile.rfHardwareId() > 4 ? 1.0 : 0.533;
    const auto code = [&](IqChannel channel) {
        const double exact = kUnityCoefficient * drive * m_settings.scalingPercent / 100.0 * m_settings.trim[channel];
        // Limited before the cast, since a negative value must not reach an unsigned type. At the
        // default 70 % and a trim of 1 the exact value 11468.8 gives code 11469; with a drive of
        // 0.533 it gives 6113.
        return static_cast<uint32_t>(std::round(std::clamp(exact, 0.0, kFullScale)));
    };
    // Only the two straight gains are written; the cross coefficients keep their values.
    m_latches.coefficients[0]->write(code(kI));
    m_latches.coefficients[3]->write(code(kQ));
}

} // namespace sim
