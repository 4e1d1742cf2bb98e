/*
 * Simulates a spectrum analyzer whose commands edit the settings of the next sweep, while markers
 * read the last one. A sweep copies those settings and takes the connector's tones, so the two can
 * differ until the next sweep. In continuous mode every look at the trace sweeps first. Levels are
 * computed from tones and noise on demand, with no stored trace points. The handlers refer to this
 * object's state, so it must stay in place as long as they can be called.
 */
#include "simulator/bench/SpectrumAnalyzer.h"

#include <algorithm>

namespace sim {
namespace {

// Attenuation raises the noise decibel for decibel.
constexpr double kNoiseDbmPerHz = -155.0; ///< without input attenuation

double within(const Arguments& arguments, double lowest, double highest)
{
    const double value = arguments.number();
    if (value < lowest || value > highest) {
        throw BadCommand{"number out of range"};
    }
    return value;
}

} // namespace

double SpectrumAnalyzer::Sweep::milliwattsAt(double hz) const
{
    // With 10 dB of attenuation and a 1 kHz bandwidth the noise is -155 + 10 + 30 = -115 dBm.
    double total = fromDb(kNoiseDbmPerHz + attenuationDb) * resolutionHz;
    for (const Tone& tone : tones) {
        // Distance from the tone in half bandwidths. One of them halves the power, as a resolution
        // filter's 3 dB point does, and two leave a sixteenth.
        const double halfWidths = 2.0 * (tone.hz - hz) / resolutionHz;
        total += tone.milliwatts * std::exp2(-halfWidths * halfWidths);
    }
    return total;
}

double SpectrumAnalyzer::Sweep::strongestHz(double fromHz, double toHz) const
{
    // The centre is the answer when no tone lies within the limits. Of equally strong tones the
    // first one wins.
    Tone strongest{centreHz, 0.0};
    for (const Tone& tone : tones) {
        if (tone.hz >= fromHz && tone.hz <= toHz && tone.milliwatts > strongest.milliwatts) {
            strongest = tone;
        }
    }
    return strongest.hz;
}

SpectrumAnalyzer::SpectrumAnalyzer(Backplane& backplane, const SignalSource& connector) : m_connector{connector}
{
    plugged = backplane.profile.analyzerPlugged;
    preset();
    addSystemCommands();
    addSweepCommands();
    addMarkerCommands();

    // The instrument takes an external reference whenever it sees one.
    backplane.commands.addQuery("[SOURce]:ROSCillator:SOURce?", [this](auto&) {
        // The reference arrives only if the analyzer is plugged in, its cable is connected and its
        // output is switched on.
        return plugged && referenceCabled && m_state.referenceOutput ? "EXT" : "INT";
    });
}

void SpectrumAnalyzer::addSystemCommands()
{
    commands.addQuery("*IDN?", [](auto&) { return "Simulated bench, QSA105, 1.0"; });
    commands.addQuery("*OPC?", [](auto&) { return "+1"; });
    commands.addQuery("*OPT?", [](auto&) { return "\"PRE\""; });
    commands.addQuery("SYSTem:ERRor?", [](auto&) { return "+0,\"No error\""; });
    commands.addCommand("*RST", [this](auto&) { preset(); });
    commands.addCommand("SYSTem:PRESet", [this](auto&) { preset(); });
    commands.addCommand("ROSCillator:OUTPut:STATe", [this](auto& a) { m_state.referenceOutput = a.boolean(); });
    for (const char* alignment : {"ALL?", "RF?", "IF?", "ADC?", "FLATness:IF?", "GAIN:CSYStem?"}) {
        commands.addQuery(std::string{"CALibration:"} + alignment, [](auto&) { return "+0"; });
    }

    // These are checked, and change no reading.
    commands.addCommand("*CLS", [](auto&) {});
    commands.addCommand("POWer:RF:PCENter", [](auto&) {});
    commands.addCommand("SYSTem:PRESet:TYPE", [](auto& a) { a.choice({"FACTory"}); });
    commands.addCommand("INSTrument:SELect", [](auto& a) { a.choice({"SA"}); });
    commands.addCommand("ROSCillator:SOURce", [](auto& a) { a.choice({"INTernal", "EXTernal"}); });
    commands.addCommand("DISPlay:WINDow:TRACe:Y:SPACing", [](auto& a) { a.choice({"LINear", "LOGarithmic"}); });
    // Only the range check matters here; the value is dropped.
    commands.addCommand("DISPlay:WINDow:TRACe:Y:RLEVel", [](auto& a) { within(a, -180.0, 40.0); });
    commands.addCommand("SWEep:TIME", [](auto& a) { within(a, 1e-6, 6000.0); });
    commands.addCommand("AVERage:COUNt", [](auto& a) { within(a, 1, 8192); });
    for (const char* pattern : {"SWEep:TIME:AUTO", "AVERage:STATe", "POWer:GAIN:STATe", "CALCulate:MARKer#:STATe",
                                "CALCulate:MARKer#:FCOunt:STATe"}) {
        commands.addCommand(pattern, [](auto& a) { a.boolean(); });
    }
    commands.addCommand("CALCulate:MARKer#:MODE", [](auto& a) { a.choice({"POSition"}); });
    // Looks the marker up only to refuse a number that does not exist.
    commands.addCommand("CALCulate:MARKer#:RLEVel", [this](auto& a) { markerPlace(a); });
}

void SpectrumAnalyzer::addSweepCommands()
{
    // The handlers keep using this reference after the function returns. It stays valid because
    // preset() assigns to m_state and does not replace the object.
    Sweep& next = m_state.next;
    commands.addCommand("FREQuency:CENTer", [&](auto& a) { next.centreHz = within(a, 0.0, maxFrequencyHz); });
    commands.addCommand("FREQuency:SPAN", [&](auto& a) { next.spanHz = within(a, 0.0, maxFrequencyHz); });
    // Answers from the pending settings, not from the last sweep.
    commands.addQuery("FREQuency:STOP?", [&](auto&) { return scpiNumber(next.startHz() + next.spanHz); });
    commands.addCommand("BANDwidth:RESolution", [&](auto& a) { next.resolutionHz = within(a, 1.0, 8e6); });
    commands.addCommand("BANDwidth:RESolution:AUTO", [&](auto& a) {
        // Takes a hundredth of the span as it is now: 100 MHz gives 1 MHz. A later change of span
        // does not recompute it, and switching the automatic off keeps the present bandwidth.
        next.resolutionHz = a.boolean() ? std::clamp(next.spanHz / 100.0, 1.0, 3e6) : next.resolutionHz;
    });
    commands.addCommand("POWer:ATTenuation", [&](auto& a) { next.attenuationDb = within(a, 0.0, 70.0); });
    commands.addCommand("POWer:ATTenuation:AUTO",
                        [&](auto& a) { next.attenuationDb = a.boolean() ? 10.0 : next.attenuationDb; });
    // At least two points are needed, because the band power divides by the number of points less
    // one.
    commands.addCommand("SWEep:POINts", [this](auto& a) { m_state.points = static_cast<int>(within(a, 2, 8192)); });

    commands.addCommand("INITiate:CONTinuous", [this](auto& a) { m_state.continuous = a.boolean(); });
    commands.addCommand("INITiate:[RESTart]", [this](auto&) { sweep(); });
}

void SpectrumAnalyzer::addMarkerCommands()
{
    const auto moveMarker = [this](const Arguments& arguments, double hz) {
        const Sweep& shown = trace();
        // A marker is stored as a fraction of the span, so it moves along when centre or span
        // change. With a sweep from 900 to 1000 MHz, 925 MHz becomes 0.25, and frequencies outside
        // go to the nearer edge. Zero span has no width to divide by and uses the middle.
        markerPlace(arguments) = shown.spanHz > 0.0 ? std::clamp((hz - shown.startHz()) / shown.spanHz, 0.0, 1.0) : 0.5;
    };
    commands.addCommand("CALCulate:MARKer#:X", [=](auto& a) { moveMarker(a, a.number()); });
    commands.addCommand("CALCulate:MARKer#:MAXimum", [=, this](auto& a) {
        const Sweep& shown = trace();
        moveMarker(a, shown.strongestHz(shown.startHz(), shown.startHz() + shown.spanHz));
    });

    commands.addCommand("CALCulate:MARKer:FUNCtion", [this](auto& a) {
        m_state.bandPower = a.choice({"OFF", "BPOWer"}) == 1;
    });
    // The band's ends are kept as point indices, counted from 0, and become frequencies only when
    // the power is computed.
    const auto point = [this](const Arguments& a) { return static_cast<int>(within(a, 0, m_state.points - 1)); };
    commands.addCommand("CALCulate:MARKer:X:POSition:STARt", [=, this](auto& a) { m_state.bandPoints[0] = point(a); });
    commands.addCommand("CALCulate:MARKer:X:POSition:STOP", [=, this](auto& a) { m_state.bandPoints[1] = point(a); });

    commands.addQuery("CALCulate:MARKer#:Y?", [this](const Arguments& arguments) {
        const double hz = markerHz(arguments);
        // Band power applies to marker 1 alone and needs a span. In other cases the marker gives
        // the level at its own frequency.
        const bool band = m_state.bandPower && arguments.suffix() == 1 && trace().spanHz > 0.0;
        return scpiNumber(toDb(band ? bandMilliwatts() : trace().milliwattsAt(hz)));
    });
    commands.addQuery("CALCulate:MARKer#:FCOunt:X?", [this](const Arguments& arguments) {
        const double hz = markerHz(arguments);
        const Sweep& shown = trace();
        // Returns the exact frequency of the strongest tone within one resolution bandwidth on
        // either side, not the marker's own position.
        return scpiNumber(shown.strongestHz(hz - shown.resolutionHz, hz + shown.resolutionHz));
    });
}

void SpectrumAnalyzer::preset()
{
    const Sweep wholeRange{.centreHz = maxFrequencyHz / 2.0, .spanHz = maxFrequencyHz};
    // Replaces the whole state, markers and band settings included. The last sweep has no tones
    // yet, so until a new one is taken it shows noise only.
    m_state = {.next = wholeRange, .last = wholeRange};
}

void SpectrumAnalyzer::sweep()
{
    m_state.last = m_state.next;
    // Without the cable the sweep still happens, but finds no tones.
    m_state.last.tones = rfCabled ? m_connector.output() : Spectrum{};
}

const SpectrumAnalyzer::Sweep& SpectrumAnalyzer::trace()
{
    // The sweep overwrites m_state.last in place, so references returned earlier show the new data
    // too.
    if (m_state.continuous) {
        sweep();
    }
    return m_state.last;
}

double& SpectrumAnalyzer::markerPlace(const Arguments& arguments)
{
    if (arguments.suffix() < 1 || arguments.suffix() > std::ssize(m_state.markerPlaces)) {
        throw BadCommand{"no such marker"};
    }
    return m_state.markerPlaces[arguments.suffix() - 1];
}

double SpectrumAnalyzer::markerHz(const Arguments& arguments)
{
    const Sweep& shown = trace();
    // Turns the stored fraction back into a frequency of the sweep that is shown.
    return shown.startHz() + markerPlace(arguments) * shown.spanHz;
}

double SpectrumAnalyzer::bandMilliwatts()
{
    const Sweep& shown = trace();
    // The first and the last point lie on the edges of the span: 101 points over 100 MHz are 1 MHz
    // apart. Callers must rule out zero span.
    const double hzPerPoint = shown.spanHz / (m_state.points - 1);
    const double fromHz = shown.startHz() + m_state.bandPoints[0] * hzPerPoint;
    const double toHz = shown.startHz() + m_state.bandPoints[1] * hzPerPoint;

    // Here the noise grows with the width of the band, not with the resolution bandwidth.
    double total = fromDb(kNoiseDbmPerHz + shown.attenuationDb) * std::abs(toHz - fromHz);
    for (const Tone& tone : shown.tones) {
        // A tone inside the band counts with its full power and one outside not at all, with no
        // filter shape applied.
        total += tone.hz >= fromHz && tone.hz <= toHz ? tone.milliwatts : 0.0;
    }
    return total;
}

} // namespace sim
