/*
 * Connects to a spectrum analyzer, recognises its model and takes marker readings from it.
 * makeConnect comes first: through identify it sets m_modelType, on which align and setupMeas
 * depend, and it presets the analyzer to a known state. A measurement then runs TakeSweep and
 * readMarker, which waits for completion, queries what the marker type calls for and keeps the
 * result with setMeas. Failed readings are gathered in m_communication, while makeCheckedMeas
 * reports failure for a single measurement.
 */
#include "framework/remote/SpecAnalyzer_Meas.h"

#include "framework/utils/CalTestUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Seconds allowed for replies that come only after the analyzer has finished some work.
constexpr double kReplyTimeout = 30.0;
constexpr const char* kAmplitudeQuery = "CALC:MARK:Y?";

struct Model {
    // Searched for anywhere in the identity, and also the name that is logged for models other
    // than MODEL_QSA.
    const char* number;
    SpecAnalyzerModelType type;
};

/// In the order in which they are looked for.
constexpr Model kModels[] = {
    {"QSB301", MODEL_QSB301}, {"QSB201", MODEL_QSB201}, {"QSA101", MODEL_QSA}, {"QSA103", MODEL_QSA},
    {"QSA105", MODEL_QSA},    {"QSA106", MODEL_QSA},    {"QSA108", MODEL_QSA},
};

/// The rest of `text` from its third blank-separated word on; empty when it has none.
const char* fromThirdWord(const char* text)
{
    // For "AA BB CC DD" the two rounds pass "AA" and "BB", and the result is "CC DD". Both scans
    // stop at the terminating null, so a short text ends as an empty string and is not overrun.
    for (int skipped = 0; skipped < 2; ++skipped) {
        text += std::strspn(text, " ");
        text += std::strcspn(text, " ");
    }
    return text + std::strspn(text, " \r\n");
}

const char* alignmentQuery(AlignType type)
{
    // Each text is a query, so the analyzer owes one reply, which align reads. ALIGN_ALL is
    // handled by the default.
    switch (type) {
    case ALIGN_RF:
        return "CAL:RF?";
    case ALIGN_IF:
        return "CAL:IF?";
    case ALIGN_ADC:
        return "CAL:ADC?";
    case ALIGN_IF_FLATNESS:
        return "CAL:FLAT:IF?";
    case ALIGN_GAIN:
        return "CAL:GAIN:CSYS?";
    default:
        return "CAL:ALL?";
    }
}

} // namespace

SpecAnalyzer_Meas::SpecAnalyzer_Meas(FirmwareInterface* fi, const char* name, double value,
                                     const SpecAnalyzerSettings& settings)
    : Meas{fi, name, value, settings.measDelayMsec, 1}, m_settings{settings}
{}

// m_maxFrequencyHz is not in the list, so a copy does not take over the limit found by
// makeConnect.
SpecAnalyzer_Meas::SpecAnalyzer_Meas(const SpecAnalyzer_Meas& other)
    : Meas{other}, m_settings{other.m_settings}, m_modelType{other.m_modelType}, m_communication{other.m_communication}
{}

bool SpecAnalyzer_Meas::send(const char* command) const
{
    return CalTestUtils::writeRemoteSpecAnalyzer(command, getTimeoutSeconds());
}

bool SpecAnalyzer_Meas::sendSlow(const char* command)
{
    return CalTestUtils::writeRemoteSpecAnalyzer(command, kSlowTimeout);
}

BenchReply SpecAnalyzer_Meas::receive(double timeoutSeconds, bool asked)
{
    return BenchReply{
        [&](char* buffer, int size) { return CalTestUtils::readRemoteSpecAnalyzer(buffer, size, timeoutSeconds); },
        asked};
}

// ---- Connection -----------------------------------------------------------------------------------------------------

bool SpecAnalyzer_Meas::makeConnect()
{
    if (!m_fi->connectRemote(REMOTE_SPEC_ANALYZER)) {
        logError("SpecAnalyzer_Meas::makeConnect", "Connection to Spectrum Analyzer could not be established.");
        // The link to the analyzer is down, so the source is asked for the reason instead.
        const auto code = CalTestUtils::askSourceReporting<100>(":DIAGnostic:OPS:COMM:ERRor?");
        logText(LOW, "\n%-20s%s", "SA Error Code: ", code.c_str());
        return false;
    }
    if (!identify(receive(getTimeoutSeconds(), send("*IDN?")).c_str())) {
        return false;
    }
    bool ok = true;
    // The order matters: the preset type must be chosen before SYST:PRES applies it, and *CLS
    // comes last to clear errors raised on the way.
    for (const char* command : {"SYST:PRES:TYPE FACTORY", "INST:SEL SA", "SYST:PRES", "*CLS"}) {
        ok &= send(command);
    }
    const bool asked = send("FREQ:STOP?"); // a preset spans the whole range
    // Holds 0 when no number came back. That alone does not make the connection fail; only a
    // failed write does.
    m_maxFrequencyHz = readingIn(receive(getTimeoutSeconds(), asked)).value_or(0.0);
    return ok && asked;
}

bool SpecAnalyzer_Meas::identify(const char* identity)
{
    logText(LOW, "\n%-20s%s", "Analyzer ID: ", identity);
    // The first row whose number occurs in the identity wins, so the order of kModels decides if
    // several would fit.
    const Model* model = std::find_if(std::begin(kModels), std::end(kModels),
                                      [&](const Model& row) { return std::strstr(identity, row.number) != nullptr; });
    if (model == std::end(kModels)) {
        logError("SpecAnalyzer_Meas::makeConnect", "Spectrum Analyzer Model Number not supported.");
        return false;
    }
    m_modelType = model->type;

    constexpr std::size_t kNumberLength = 6;
    const char* word = fromThirdWord(identity);
    // Only for the log. A QSA is shown with the third word of its identity, and with the table's
    // number if that word is missing. The cut below drops what follows a word shorter than six
    // characters.
    auto number = Text<kNumberLength + 1>::copyOf(m_modelType == MODEL_QSA && *word != '\0' ? word : model->number);
    number.cutTo(std::strcspn(number.c_str(), " \r\n"));
    logText(LOW, "%-20s%s\n\n", "Analyzer Model: ", number.c_str());
    return true;
}

bool SpecAnalyzer_Meas::breakConnect()
{
    // Must go out while the connection still exists.
    send("*RST");
    logText(LOW, "\nConnection to Spectrum Analyzer has been intentionally broken.\n\n");
    const bool broken = m_fi->disconnectRemote(REMOTE_SPEC_ANALYZER);
    if (!broken) {
        logError("SpecAnalyzer_Meas::breakConnect", "Connection to Spectrum Analyzer could not be broken.");
    }
    return broken;
}

// ---- Readings -------------------------------------------------------------------------------------------------------

bool SpecAnalyzer_Meas::TakeSweep()
{
    sendSlow("INIT");
    const bool asked = send("*OPC?");
    // Waits for the sweep to end; the reply itself is not used.
    receive(kReplyTimeout);
    // With averaging on, the measurement is restarted and the result is that of the restart.
    // readMarker sends its own *OPC? before it reads.
    return getNumAverages() != 0 ? send("INIT:REST") : asked;
}

SpecAnalyzer_Meas::Reading SpecAnalyzer_Meas::readMarker(const char* amplitudeQuery)
{
    constexpr const char* kWhere = "SpecAnalyzer_Meas::makeMeas";
    if (getMarkerFunc() == MARKER_FUNC_PEAK) {
        // The peak is searched anew for each reading, because the signal may have moved since the
        // last sweep.
        send("CALC:MARK:MAX");
    } else if (getMarkerFunc() != MARKER_FUNC_OFF && getMarkerFunc() != MARKER_FUNC_BAND) {
        reportInvalidMarkerFunc(kWhere);
        return {kInvalidMarker, false};
    }

    bool ok = send("*OPC?");
    // Either spelling of 1 means done. Another answer is logged but does not make the reading
    // fail.
    if (const auto done = receive(kReplyTimeout); done != "+1\n" && done != "1\n") {
        logText(LOW, "\nSA OPC returned: ");
        logText(LOW, "%s", done.c_str());
    }

    if (getMarkerType() == MARKER_NORMAL) {
        ok &= send(amplitudeQuery);
    } else if (getMarkerType() == MARKER_FREQ_COUNT) {
        // The delay applies only to a frequency count, and amplitudeQuery is not used on this
        // branch.
        m_fi->delayMsec(getMeasDelayMsec());
        ok &= send("CALC:MARK:FCO:X?");
    } else {
        reportInvalidMarkerType(kWhere);
        return {kInvalidMarker, false};
    }

    const auto value = readingIn(receive(kReplyTimeout));
    ok &= value.has_value();
    if (!ok) {
        logError(kWhere, "Measurement for Spectrum Analyzer could not be made.");
    }
    // Once false, it is not set back to true here, so one failure stays visible after later good
    // readings.
    m_communication &= ok;
    // A missing number is kept as 0.0, which could also be a real level. Use makeCheckedMeas where
    // the two must be told apart.
    setMeas(value.value_or(0.0));
    return {getMeas(), ok};
}

double SpecAnalyzer_Meas::makeMeas()
{
    TakeSweep();
    return readMarker(kAmplitudeQuery).value;
}

std::optional<double> SpecAnalyzer_Meas::makeCheckedMeas()
{
    const bool swept = TakeSweep();
    const Reading reading = readMarker(kAmplitudeQuery);
    return swept && reading.ok ? std::optional{reading.value} : std::nullopt;
}

double SpecAnalyzer_Meas::makeMeas(int marker, bool sweep)
{
    // Without a sweep the marker is read from the trace that is already there, which allows
    // several markers on one sweep.
    if (sweep) {
        TakeSweep();
    }
    return readMarker(Command{"CALC:MARK%i:Y?", marker}.c_str()).value;
}

double SpecAnalyzer_Meas::makeSettledMeas(double tolerance, double delayMsec, bool log)
{
    constexpr int kMostFurtherReadings = 15;
    const auto waitAndRead = [&] {
        m_fi->delayMsec(toInt(delayMsec));
        return makeMeas();
    };
    double first = makeMeas();
    double second = waitAndRead();
    if (log) {
        logText(HIGH, "First SA Reading: %f\tSecond SA Reading: %f\n", first, second);
    }

    int further = 0;
    // With a tolerance of 0.1, readings of -30.0, -30.5 and -30.45 end after one further reading.
    // At most 17 measurements are made: the first two and 15 more.
    while (std::abs(second - first) > tolerance && further < kMostFurtherReadings) {
        first = second;
        second = waitAndRead();
        ++further;
        if (log) {
            logText(HIGH, " SA Loop %i Reading is: %f\n", further, second);
        }
    }
    if (further == kMostFurtherReadings) {
        logError("SpecAnalyzer_Meas::makeSettledMeas", "Error: Unsettled Spectrum Analyzer reading\n");
    }
    return second;
}

// ---- The analyzer's own procedures ----------------------------------------------------------------------------------

bool SpecAnalyzer_Meas::align(AlignType type)
{
    // The write may take up to 60 seconds. The fixed wait then covers most of the alignment before
    // the reply is read, with a longer limit for the slow MODEL_QSB301.
    const bool sent = CalTestUtils::writeRemoteSpecAnalyzer(alignmentQuery(type), 60.0);
    m_fi->delayMsec(type == ALIGN_ALL ? 60000 : 30000);
    receive(m_modelType == MODEL_QSB301 ? 120.0 : kReplyTimeout);
    if (!sent) {
        logError("SpecAnalyzer_Meas::align", "Spectrum Analyzer alignment could not be completed.");
    }
    return sent;
}

bool SpecAnalyzer_Meas::preselCenter()
{
    bool ok = sendSlow(":POW:RF:PCEN");
    ok &= CalTestUtils::writeRemoteSpecAnalyzer("*OPC?", 5.0);
    // Takes the *OPC? answer out of the way and so waits until the centring is done.
    receive(kReplyTimeout);
    return ok;
}

bool SpecAnalyzer_Meas::OptionPresent(const char* option)
{
    const auto options = receive(kReplyTimeout, CalTestUtils::writeRemoteSpecAnalyzer("*OPT?", kReplyTimeout));
    // The whole reply is searched as one text, so the position in the list does not matter.
    return std::strstr(options.c_str(), option) != nullptr;
}
