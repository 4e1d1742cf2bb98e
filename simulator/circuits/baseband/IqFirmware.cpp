/*
 * Turns user settings and calibration arrays into DAC codes and digital gain trims for the IQ
 * modulator. A change of frequency, source, attenuation or optimization ends in
 * applyCorrections(), which reads the arrays for the present frequency and rewrites the correction
 * DACs and trims. The source is not stored here but read back from the disable latches, so these
 * must be written before the corrections are applied. The calibration request is kept apart from
 * the settings because a preset resets only the latter.
 */
#include "simulator/circuits/baseband/IqFirmware.h"

#include <cmath>

namespace sim {
namespace {

constexpr uint32_t kAutoGainCode = 512;
constexpr double kMidScale = 32768.0;

// fmax() and fmin() drop a NaN operand, so NaN becomes 0 and lround() gets a value in range. For
// instance, -30.6 writes 0 and 70000 writes 65535.
void writeNearest(Latch& dac, double code, double highest = 65535.0)
{
    dac.write(static_cast<uint32_t>(std::lround(std::fmin(std::fmax(code, 0.0), highest))));
}

} // namespace

IqFirmware::IqFirmware(Backplane& backplane, BasebandLatches& latches, Arb& arb, const BasebandArrays& arrays)
    : m_backplane{backplane},
      m_latches{latches},
      m_arb{arb},
      m_arrays{arrays},
      m_request{.startHz = Backplane::kMinFrequencyHz, .stopHz = backplane.maxFrequencyHz()}
{
    addCalibrationRequest();
    addUserSettings();
    addGainCommands();
    backplane.presetting.subscribe([this] { m_settings = {}; });
    backplane.frequencySet.subscribe([this] { applyCorrections(); });
}

void IqFirmware::addCalibrationRequest()
{
    CommandParser& commands = m_backplane.commands;
    commands.addCommand("CALibration:IQ:TYPE", [this](auto& a) { m_request.kind = a.choice({"DC", "USER", "FULL"}); });
    commands.addQuery("CALibration:IQ:TYPE?", [this](auto&) {
        return std::array{"DC", "USER", "FULL"}[m_request.kind];
    });
    commands.addSetting("CALibration:IQ:STARt", m_request.startHz);
    commands.addSetting("CALibration:IQ:STOP", m_request.stopHz);
}

void IqFirmware::addUserSettings()
{
    CommandParser& commands = m_backplane.commands;
    commands.addSetting("OUTPut:MODulation:[STATe]", m_settings.modulationOn);
    commands.addCommand("[SOURce]:DM:SOURce", [this](const Arguments& arguments) {
        // The choices stand in the order of Source, which the cast here and the answers of the
        // query rely on.
        selectSource(static_cast<Source>(arguments.choice({"INTernal", "EXTernal", "SUM"})));
    });
    commands.addQuery("[SOURce]:DM:SOURce?", [this](auto&) {
        return std::array{"INT", "EXT", "SUM"}[static_cast<int>(source())];
    });
    commands.addCommand("[SOURce]:DM:CORRection:OPTimization", [this](const Arguments& arguments) {
        m_settings.forExternalOutputs = arguments.choice({"RFOutput", "EXTernal"}) == 1;
        // Goes through the attenuation so that the gain DACs and all corrections are written again
        // for the new target.
        applyAttenuation();
    });
    commands.addQuery("[SOURce]:DM:CORRection:OPTimization?",
                      [this](auto&) { return m_settings.forExternalOutputs ? "EXT" : "RFO"; });

    // CURRent stands for whichever format is playing, and there is only the one.
    const auto attenuationChanged = [this] { applyAttenuation(); };
    commands.addQuery("[SOURce]:RADio:CURRent:TYPE?", [this](auto&) { return m_arb.playing() ? "ARB" : "*NONE*"; });
    commands.addSetting("[SOURce]:RADio:CURRent:IQ:MODulation:ATTEN", m_settings.attenuationDb, attenuationChanged);
    commands.addSetting("[SOURce]:RADio:CURRent:IQ:MODulation:ATTEN:AUTO", m_settings.attenuationAuto,
                        attenuationChanged);
    // Both headers share one variable, so an offset set through one is read back through the
    // other.
    commands.addSetting("[SOURce]:RADio:ARB:BASeband:FREQuency:OFFSet", m_settings.frequencyOffsetHz);
    commands.addSetting("[SOURce]:RADio:CURRent:BASeband:FREQuency:OFFSet", m_settings.frequencyOffsetHz);
    commands.addCommand("[SOURce]:RADio:CURRent:BASeband:FREQuency:OFFSet:PHASe:RESet", [](auto&) {});
}

/// These reach the fine digital gains as they are, without the gain DACs' linearity.
void IqFirmware::addGainCommands()
{
    enum Gain { I, Q, RATIO };
    m_backplane.commands.addCommand("DIAGnostic:BBG:CALibration:GAIN", [this](const Arguments& arguments) {
        const int which = arguments.choice({"I", "Q", "RATIO"});
        const double value = arguments.number(1);
        if (which == RATIO) {
            setGainRatio(value);
        } else {
            // One channel is set while the other keeps its trim. The value lasts until the next
            // applyCorrections(), which overwrites both trims.
            m_arb.setTrim(which == I ? value : m_arb.trim(kI), which == Q ? value : m_arb.trim(kQ));
        }
    });
    m_backplane.commands.addQuery("DIAGnostic:BBG:CALibration:GAIN?", [this](const Arguments& arguments) {
        const double i = m_arb.trim(kI);
        const double q = m_arb.trim(kQ);
        // The ratio inverts setGainRatio(): trims of 1.1 and 0.9 give 0.2 / 2.0 = 0.1. The order
        // of the elements must match the choices below.
        const std::array gains{i, q, (i - q) / (i + q), m_arb.scalingPercent() / 100.0};
        return scpiNumber(gains[arguments.choice({"I", "Q", "RATIO", "RMSG"})]);
    });
}

// With both paths disabled the answer is External, because the internal latch is tested first. Sum
// means that neither is disabled.
IqFirmware::Source IqFirmware::source() const
{
    if (m_latches.internalDisabled.isSet()) {
        return Source::External;
    }
    return m_latches.externalDisabled.isSet() ? Source::Internal : Source::Sum;
}

void IqFirmware::selectSource(Source wanted)
{
    // The latches come first, since applyCorrections() asks source() which extra offsets to add.
    m_latches.internalDisabled.write(wanted == Source::External ? 1 : 0);
    m_latches.externalDisabled.write(wanted == Source::Internal ? 1 : 0);
    m_backplane.latch("BB: IQ_EXT_IN_ENABLE").write(1);
    applyCorrections();
}

void IqFirmware::applyAttenuation()
{
    // 0 dB gives code 1023 and the default 6 dB gives 1407 x 0.5012 - 384, about 321. From about
    // 11.3 dB on the result is negative and is held at 0.
    const double code = 1407.0 * std::pow(10.0, -m_settings.attenuationDb / 20.0) - 384.0;
    for (const auto& channel : m_latches.channels) {
        writeNearest(channel.gainDac, m_settings.attenuationAuto ? kAutoGainCode : code, 1023.0);
    }
    // Has to follow the DAC writes, because the linearity arrays are indexed by the new gain
    // codes.
    applyCorrections();
}

// Starts from the values for the internal source and adds what the external or summed source needs
// on top. The DACs are rewritten in full, so a code written to them by hand lasts until the next
// call.
void IqFirmware::applyCorrections()
{
    const auto now = [this](const char* name) { return m_arrays.at(name, m_backplane.frequencyHz()); };
    double iOffset = now("BB: IQ I OFFSET");
    double qOffset = now("BB: IQ Q OFFSET");
    double gain = now("BB: IQ GAIN IMB");
    if (source() == Source::External) {
        iOffset += element("BB: IQ I OFFSET EXT IN");
        qOffset += element("BB: IQ Q OFFSET EXT IN");
    } else if (source() == Source::Sum) {
        iOffset += element("BB: IQ I OFFSET SUM");
        qOffset += element("BB: IQ Q OFFSET SUM");
        gain += element("BB: IQ GAIN IMB SUM") * (1.0 + gain);
    }
    const auto& [i, q] = m_latches.channels;
    writeNearest(m_latches.prelevelDac, now("BB: IQ PRELEVEL REF"));
    writeNearest(m_latches.loBiasDac, now("BB: IQ VBLO"));
    writeNearest(m_latches.quadratureDac, now("BB: IQ QUAD"));
    writeNearest(i.modulatorOffsetDac, iOffset);
    writeNearest(q.modulatorOffsetDac, qOffset);

    // The stored imbalance is for ideal gain DACs.
    const double iOverQ = (1.0 + gain) / (1.0 - gain) * element("BB: IQ I GAIN DAC LINEARITY", i.gainDac.value(), 1.0) /
                          element("BB: IQ Q GAIN DAC LINEARITY", q.gainDac.value(), 1.0);
    // Converts the I/Q quotient back into a symmetric imbalance. With no stored imbalance and
    // linearities of 1.01 and 1.0, the quotient 1.01 gives 0.01 / 2.01 = 0.004975, hence trims of
    // 1.004975 and 0.995025, whose quotient is 1.01 again.
    setGainRatio((iOverQ - 1.0) / (iOverQ + 1.0));
    if (m_settings.forExternalOutputs) {
        // Comes last because it replaces the trims just set for the RF output.
        correctExternalOutputs();
    }
}

void IqFirmware::correctExternalOutputs()
{
    // The one-bit latch serves as index into the two-element arrays, one common-mode code for each
    // range.
    const uint32_t range = m_latches.commonModeFine.value();
    writeNearest(m_latches.channels[kI].commonModeDac, element("BB: IQ I OFFSET EXT OUT CM", range, kMidScale));
    writeNearest(m_latches.channels[kQ].commonModeDac, element("BB: IQ Q OFFSET EXT OUT CM", range, kMidScale));
    m_arb.setTrim(1.0, 1.0 - element("BB: IQ GAIN IMB EXT OUT"));
}

/// Arrays of nonsense must not stop the simulator.
void IqFirmware::setGainRatio(double ratio)
{
    // Keeps both trims between 0.5 and 1.5. A NaN, as from a stored gain of 1 that makes the
    // quotient infinite, ends at -0.5 because fmax() drops it.
    const double held = std::fmin(std::fmax(ratio, -0.5), 0.5);
    m_arb.setTrim(1.0 + held, 1.0 - held);
}

double IqFirmware::element(const std::string& name, std::size_t index, double neutral) const
{
    const std::vector<double>& values = m_backplane.arrays.inEffect(name);
    // Covers arrays that are too short as well as elements that are NaN or infinite. The caller
    // picks a neutral value to suit its use: 0 for something added, 1 for a factor, mid-scale for
    // a DAC code.
    return index < values.size() && std::isfinite(values[index]) ? values[index] : neutral;
}

} // namespace sim
