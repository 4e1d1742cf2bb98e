/*
 * Turns requested spectrum analyzer settings into text commands and records them in m_settings.
 * The usual path is a check of the value, then sendIfValid, which either logs a refusal or hands
 * the command to sendOrReport, and last storeIf, which updates the stored setting only on success.
 * On that path a refused or unsent value leaves the earlier one in place. setupMeas replays the
 * stored settings through the same setters; it consults m_modelType, so the analyzer must have
 * been identified before. Some setters depend on others, such as the sweep points on the span and
 * the band marker on the sweep points.
 */
#include "framework/remote/SpecAnalyzer_Meas.h"
#include "framework/utils/CalTestUtils.h"

#include <cmath>

/// What a setter logs when it fails.
struct SpecAnalyzer_Meas::Refusals {
    // Logged when the value fails its check; nothing is sent in that case.
    const char* invalid;
    // Logged when the value was acceptable but the command could not be written.
    const char* unsent;
};

namespace {

// An int of -1, which a double holds exactly, so comparing a bandwidth with it by == is reliable.
constexpr int kAuto = SpecAnalyzerSettings::kAuto;
// Upper limit for both the sweep points and the averages.
constexpr int kLargestCount = 8192;

constexpr const char* kFrequencyInvalid = "Spectrum Analyzer frequency could not be set: Invalid setting value.";
constexpr const char* kFrequencyUnsent = "Spectrum Analyzer frequency could not be set: Communication problem.";

// One range, 0 to 50 GHz, serves the centre frequency, the span and the position given to
// setMarkerX.
bool isFrequency(double hz)
{
    return CalTestUtils::checkLimits(hz, 0.0, 50e9);
}

// Hands `taken` back so that a setter can store and return in one statement. Both arguments must
// have the same type, because Value is deduced from each of them.
template <class Value>
bool storeIf(bool taken, Value& setting, Value value)
{
    if (taken) {
        setting = value;
    }
    return taken;
}

} // namespace

// For commands whose value needs no check or was already brought into range. The write uses the
// timeout from m_settings, through send.
bool SpecAnalyzer_Meas::sendOrReport(const char* command, const char* where, const char* failure) const
{
    const bool sent = send(command);
    if (!sent) {
        CalTestUtils::logErrorMessage(where, failure, false);
    }
    return sent;
}

bool SpecAnalyzer_Meas::sendIfValid(bool valid, const char* command, const char* where, const Refusals& refusals) const
{
    // The caller has already formatted the command by now, even from a bad value; this test is
    // what keeps it from going out.
    if (!valid) {
        CalTestUtils::logErrorMessage(where, refusals.invalid, false);
        return false;
    }
    return sendOrReport(command, where, refusals.unsent);
}

int SpecAnalyzer_Meas::setupMeas()
{
    // The results are joined with &=, which does not short-circuit, so one failed setting does not
    // keep the later ones from being sent.
    bool ok = setFrequency(getFrequency());
    // Has to come before setNumSweepPoints, which reads the stored span to choose its lower limit.
    // The points in turn come before setMarkerFunc, because the band marker's edges are computed
    // from them.
    ok &= setSpan(getSpan());
    ok &= setReferenceLevel(getReferenceLevel());
    ok &= setResolutionBw(getResolutionBw());
    ok &= setSweepTime(getSweepTime());
    ok &= setNumSweepPoints(getNumSweepPoints());
    ok &= setMarkerType(getMarkerType());
    ok &= setMarkerFunc(getMarkerFunc());
    ok &= setFreqRef(getFreqRef());
    if (m_modelType == MODEL_QSA) {
        ok &= setIntRefOut(getIntRefOut());
    }
    ok &= setAttenuationLevel(getAttenuationLevel());
    ok &= setNumAverages(getNumAverages());
    ok &= setInternalPreamp(getInternalPreamp());
    // The reply is read and dropped: it serves to wait until the analyzer has worked through the
    // settings, and to leave no answer behind for the next query.
    ok &= send("*OPC?");
    receive(kSlowTimeout);
    // Here 1 means that every step succeeded and 0 that at least one failed.
    return ok ? 1 : 0;
}

// ---- The sweep ------------------------------------------------------------------------------------------------------

bool SpecAnalyzer_Meas::setFrequency(double hz)
{
    // The temporary Command lives until the end of the whole statement, so the pointer from
    // c_str() stays valid throughout the call. The other setters that format a command in place
    // rely on the same rule.
    const bool taken = sendIfValid(isFrequency(hz), Command{"FREQ:CENT %f HZ", hz}.c_str(),
                                   "SpecAnalyzer_Meas::setFrequency", {kFrequencyInvalid, kFrequencyUnsent});
    return storeIf(taken, m_settings.frequencyHz, hz);
}

bool SpecAnalyzer_Meas::setSpan(double hz)
{
    const bool taken =
        sendIfValid(isFrequency(hz), Command{"FREQ:SPAN %f HZ", hz}.c_str(), "SpecAnalyzer_Meas::setSpan",
                    {"Spectrum Analyzer span could not be set: Invalid setting value.",
                     "Spectrum Analyzer span could not be set: Communication problem."});
    return storeIf(taken, m_settings.spanHz, hz);
}

bool SpecAnalyzer_Meas::setResolutionBw(double hz)
{
    // -1 selects automatic and bypasses the limits; 0.5 is refused; 1000 goes out as "BAND:RES
    // 1000.000000 HZ". The stored -1 makes setupMeas ask for automatic again.
    const bool automatic = hz == kAuto;
    const bool taken = sendIfValid(automatic || CalTestUtils::checkLimits(hz, 1.0, 8e6),
                                   automatic ? "BAND:RESolution:AUTO ON" : Command{"BAND:RES %f HZ", hz}.c_str(),
                                   "SpecAnalyzer_Meas::setResolutionBw",
                                   {"Spectrum Analyzer resolution bandwidth could not be set: Invalid setting value.",
                                    "Spectrum Analyzer resolution bandwidth could not be set: Communication problem."});
    return storeIf(taken, m_settings.resolutionBwHz, hz);
}

bool SpecAnalyzer_Meas::setSweepTime(double seconds)
{
    // Compared after pround, so the test for automatic does not need an exact -1 as the bandwidth
    // does.
    const bool automatic = CalTestUtils::pround(seconds, 0) == kAuto;
    // %f prints six decimals, so the lower limit of 1e-6 s goes out as 0.000001, the smallest step
    // the command text can carry.
    const bool taken = sendIfValid(automatic || CalTestUtils::checkLimits(seconds, 1e-6, 6000.0),
                                   automatic ? "SWEEP:TIME:AUTO ON" : Command{"SWEEP:TIME %f S", seconds}.c_str(),
                                   "SpecAnalyzer_Meas::setSweepTime",
                                   {"Spectrum Analyzer sweep time could not be set: Invalid setting value.",
                                    "Spectrum Analyzer sweep time could not be set: Communication problem."});
    return storeIf(taken, m_settings.sweepTimeSeconds, seconds);
}

bool SpecAnalyzer_Meas::setNumSweepPoints(int count)
{
    constexpr const char* kWhere = "SpecAnalyzer_Meas::setNumSweepPoints";
    // A span is a double, so zero is tested with a tolerance. At zero span 2 points are enough;
    // otherwise the minimum is 101.
    const bool zeroSpan = std::abs(getSpan()) < 1e-5;
    // An excessive or too small count is adjusted and logged, not refused. A request for 50
    // becomes 101 with a normal span and stays 50 at zero span; 10000 becomes 8192.
    const int points = CalTestUtils::clip(count, zeroSpan ? 2 : 101, kLargestCount);
    if (count > points) {
        logError(kWhere,
                 "Requested number of sweep points is greater than the maximum value.  Number of points set to %i.",
                 points);
    } else if (count < points) {
        logError(kWhere,
                 "Requested number of sweep points is less than the minimum value.  Number of points set to %i.",
                 points);
    }
    const bool taken =
        sendOrReport(Command{"SWEEP:POINTS %i", points}.c_str(), kWhere,
                     "Number of sweep points for the Spectrum Analyzer could not be set: Communication problem.");
    // The adjusted count is stored, not the requested one, so setBandMarker works with what the
    // analyzer was told.
    return storeIf(taken, m_settings.numSweepPoints, points);
}

bool SpecAnalyzer_Meas::setNumAverages(int count)
{
    constexpr const char* kWhere = "SpecAnalyzer_Meas::setNumAverages";
    // Zero and negative counts all mean off and are stored as 0, the value by which TakeSweep
    // recognises that no averaging is active.
    if (count <= 0) {
        const bool taken = sendOrReport("AVERAGE:STATE OFF", kWhere,
                                        "Spectrum Analyzer averaging could not be turned off: Communication problem.");
        return storeIf(taken, m_settings.numAverages, 0);
    }
    if (count > kLargestCount) {
        count = kLargestCount;
        logError(kWhere,
                 "Requested number of averages is greater than the maximum value.  Number of averages set to %i.",
                 count);
    }
    // The count goes out even when averaging could not be switched on: each failure is reported on its own.
    bool taken = sendOrReport("AVERAGE:STATE ON", kWhere,
                              "Spectrum Analyzer averaging could not be turned on: Communication problem.");
    taken &= sendOrReport(Command{"AVERAGE:COUNT %i", count}.c_str(), kWhere,
                          "Spectrum Analyzer number of averages could not be set: Communication problem.");
    // Stored only if both writes succeeded; otherwise the earlier count remains.
    return storeIf(taken, m_settings.numAverages, count);
}

// ---- Amplitude ------------------------------------------------------------------------------------------------------

bool SpecAnalyzer_Meas::setReferenceLevel(double dbm)
{
    const bool taken =
        sendIfValid(CalTestUtils::checkLimits(dbm, -180.0, 40.0), Command{"DISP:WIND:TRACE:Y:RLEV %f", dbm}.c_str(),
                    "SpecAnalyzer_Meas::setReferenceLevel",
                    {"Spectrum Analyzer reference level could not be set: Invalid setting value.",
                     "Spectrum Analyzer reference level could not be set: Communication problem."});
    return storeIf(taken, m_settings.referenceLevelDbm, dbm);
}

bool SpecAnalyzer_Meas::setAttenuationLevel(int dB)
{
    // kAuto is -1, directly below the smallest attenuation, so one comparison admits both
    // automatic and 0 to 70 dB. -2 and 71 are refused.
    const bool taken =
        sendIfValid(dB >= kAuto && dB <= 70,
                    dB == kAuto ? "POWER:ATTENUATION:AUTO ON" : Command{"POWER:ATTENUATION %i DB", dB}.c_str(),
                    "SpecAnalyzer_Meas::setAttenuationLevel",
                    {"Spectrum Analyzer attenuation level could not be set: Invalid setting value.",
                     "Spectrum Analyzer attenuation level could not be set: Communication problem."});
    return storeIf(taken, m_settings.attenuationDb, dB);
}

// The scale is not kept in m_settings, so setupMeas does not send it again. An unknown value picks
// the logarithmic text below, but sendIfValid stops it.
bool SpecAnalyzer_Meas::setVerticalScale(VerticalScale scale)
{
    return sendIfValid(scale == SCALE_LINEAR || scale == SCALE_LOG,
                       scale == SCALE_LINEAR ? "DISP:WIND:TRAC:Y:SPAC LIN" : "DISP:WIND:TRAC:Y:SPAC LOG",
                       "SpecAnalyzer_Meas::setVerticalScale",
                       {"Spectrum Analyzer scale could not be set: Invalid setting value.",
                        "Spectrum Analyzer scale could not be set: Communication problem."});
}

// Clears old errors, tries the OFF command and asks for the error it caused. Without the first
// *CLS an earlier error could be taken for the answer to this command.
bool SpecAnalyzer_Meas::setInternalPreamp(bool on)
{
    // Switching the preamplifier off is the test of whether there is one.
    sendSlow("*CLS");
    bool taken = send("POWER:GAIN:STATE OFF");
    const bool asked = sendSlow("SYST:ERR?");
    const Reply<800> error{
        [&](char* buffer, int size) { return CalTestUtils::readRemoteSpecAnalyzer(buffer, size, getTimeoutSeconds()); },
        asked};
    // Removes the error that the trial may have caused, so that it does not show up in a later
    // query.
    sendSlow("*CLS");

    // Compared with the complete reply, line end included. Any other answer is taken to mean that
    // there is no preamplifier: ON is not sent, and the call succeeds as long as a reply arrived.
    // If none arrived, the call fails.
    if (error != "+0,\"No error\"\n") {
        taken = error.arrived();
    } else if (on) {
        taken = send("POWER:GAIN:STATE ON");
    }
    if (!taken) {
        logError("SpecAnalyzer_Meas::setInternalPreamp",
                 "Spectrum Analyzer internal preamp could not be set: Communication problem.");
    }
    return storeIf(taken, m_settings.internalPreamp, on);
}

// ---- Reference and channel ------------------------------------------------------------------------------------------

bool SpecAnalyzer_Meas::setFreqRef(SpecAnalyzerFreqRef reference)
{
    const bool taken =
        sendIfValid(reference == FREQ_REF_INTERNAL || reference == FREQ_REF_EXTERNAL,
                    reference == FREQ_REF_INTERNAL ? "ROSC:SOUR INT" : "ROSC:SOUR EXT", "SpecAnalyzer_Meas::setFreqRef",
                    {"Spectrum Analyzer frequency reference could not be set: Invalid setting value.",
                     "Spectrum Analyzer frequency reference could not be set: Communication problem."});
    return storeIf(taken, m_settings.freqRef, reference);
}

// Does not check the model itself; setupMeas calls it only for MODEL_QSA.
bool SpecAnalyzer_Meas::setIntRefOut(SpecAnalyzerIntRefOut state)
{
    const bool taken = sendIfValid(state == REF_OUT_ON || state == REF_OUT_OFF,
                                   state == REF_OUT_ON ? "ROSC:OUTP:STATE ON" : "ROSC:OUTP:STATE OFF",
                                   "SpecAnalyzer_Meas::setIntRefOut",
                                   {"Spectrum Analyzer internal reference could not be set: Invalid setting value.",
                                    "Spectrum Analyzer internal reference could not be set: Communication problem."});
    return storeIf(taken, m_settings.intRefOut, state);
}

// Sends nothing: the new value applies from the next call of send. Commands written with sendSlow
// keep their own timeout.
bool SpecAnalyzer_Meas::setTimeoutSeconds(double seconds)
{
    const bool valid = CalTestUtils::checkLimits(seconds, 0.0, 1000.0);
    if (!valid) {
        logError("SpecAnalyzer_Meas::setTimeoutSeconds",
                 "Spectrum Analyzer timeout could not be set: Invalid setting value.");
    }
    return storeIf(valid, m_settings.timeoutSeconds, seconds);
}

// ---- Markers --------------------------------------------------------------------------------------------------------

void SpecAnalyzer_Meas::reportInvalidMarkerType(const char* where)
{
    logError(where, "Spectrum Analyzer marker type could not be set: Invalid setting value.");
}

void SpecAnalyzer_Meas::reportInvalidMarkerFunc(const char* where)
{
    logError(where, "Spectrum Analyzer marker function could not be set: Invalid setting value.");
}

bool SpecAnalyzer_Meas::setMarkerType(SpecAnalyzerMarkerType type)
{
    constexpr const char* kWhere = "SpecAnalyzer_Meas::setMarkerType";
    // A normal marker is switched on and put in position mode here, while a frequency count needs
    // only the single command further down. The result of the call comes from that last line in
    // either case.
    if (type == MARKER_NORMAL) {
        sendSlow("CALC:MARK:STATE ON");
        sendSlow("CALC:MARK:MODE POS");
    } else if (type != MARKER_FREQ_COUNT) {
        reportInvalidMarkerType(kWhere);
        return false;
    }
    // The analyzer ignores an empty line; it only shows that the channel works.
    const bool taken = sendOrReport(type == MARKER_NORMAL ? "" : "CALC:MARK:FCO:STATE ON", kWhere,
                                    "Spectrum Analyzer marker type could not be set: Communication problem.");
    return storeIf(taken, m_settings.markerType, type);
}

// Returns false only for an unknown function, and the earlier one then stays stored. The outcome
// of the writes does not enter the result.
bool SpecAnalyzer_Meas::setMarkerFunc(SpecAnalyzerMarkerFunc function)
{
    if (function == MARKER_FUNC_OFF) {
        sendSlow("CALC:MARK:FUNC OFF");
    } else if (function == MARKER_FUNC_BAND) {
        setBandMarker();
    } else if (function != MARKER_FUNC_PEAK) { // the peak is searched before each reading
        reportInvalidMarkerFunc("SpecAnalyzer_Meas::setMarkerFunc");
        return false;
    }
    m_settings.markerFunc = function;
    return true;
}

bool SpecAnalyzer_Meas::setBandMarker()
{
    // Stops continuous sweeping, so that sweeps run only when TakeSweep starts them.
    const bool sent = sendSlow(":INIT:CONT OFF");
    sendSlow("CALC:MARK:FUNC BPOW");
    // The band runs from 10 to 90 percent of the sweep, counted in points: 1000 points give 100
    // and 900. With 601 the integer division gives 60. The edges do not follow a later change of
    // the number of points; call setMarkerFunc again after one.
    sendSlow(Command{"CALC:MARK:X:POS:START %i", getNumSweepPoints() / 10}.c_str());
    sendSlow(Command{"CALC:MARK:X:POS:STOP %i", toInt(getNumSweepPoints() * 0.9)}.c_str());
    return sent;
}

// The position is not stored, so setupMeas does not restore it.
bool SpecAnalyzer_Meas::setMarkerX(double x)
{
    return sendIfValid(isFrequency(x), Command{"CALC:MARK:X %f", x}.c_str(), "SpecAnalyzer_Meas::setMarkerX",
                       {kFrequencyInvalid, kFrequencyUnsent});
}

// Sends hz without a range check, so the caller has to keep it sensible. Marker 2 at 1e9 gives
// "CALC:MARK2:X 1000000000.000000".
bool SpecAnalyzer_Meas::setMarkerFreq(int marker, double hz)
{
    return sendOrReport(Command{"CALC:MARK%i:X %f", marker, hz}.c_str(), "SpecAnalyzer_Meas::setMarkerFreq",
                        kFrequencyUnsent);
}

// Changes the level in the analyzer only. The stored reference level stays as it was, and the next
// setupMeas sends that one again.
bool SpecAnalyzer_Meas::MarkerToRefLevel(int marker)
{
    return sendOrReport(Command{"CALC:MARK%i:RLEV", marker}.c_str(), "SpecAnalyzer_Meas::MarkerToRefLevel",
                        "Spectrum Analyzer Ref Level could not be set: Communication problem.");
}
