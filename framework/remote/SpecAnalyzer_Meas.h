#pragma once

#include "framework/measure/Meas.h"
#include "framework/remote/BenchReply.h"
#include "framework/remote/SpecAnalyzerSettings.h"

#include <optional>

/// A marker of the external spectrum analyzer: its amplitude in dBm, or the frequency that it counts.
/// Connect it, set it up, measure, break the connection. Every communication failure also requests an abort.
class SpecAnalyzer_Meas : public Meas {
public:
    /// The reading of an object that was built with a marker type or function that does not exist.
    static constexpr double kInvalidMarker = 9e99;

    /// Nothing is sent before setupMeas.
    SpecAnalyzer_Meas(FirmwareInterface* fi, const char* name, double value, const SpecAnalyzerSettings& settings);
    /// Does not copy the maximum frequency.
    SpecAnalyzer_Meas(const SpecAnalyzer_Meas& other);
    SpecAnalyzer_Meas& operator=(const SpecAnalyzer_Meas&) = delete;

    // ---- Connection and readings (SpecAnalyzer_Meas.cpp) ------------------------------------------------------------

    /// Identifies and presets the analyzer and reads its maximum frequency. False for a model that is not supported.
    bool makeConnect();
    bool breakConnect();

    /// Sweeps and reads the marker. A reading that fails clears the communication flag, but still gives a number,
    /// mostly 0.
    double makeMeas() override;
    /// The same reading, or nothing when it or its sweep failed.
    std::optional<double> makeCheckedMeas();
    double makeMeas(int marker, bool sweep);
    /// Reads until two readings agree.
    double makeSettledMeas(double tolerance, double delayMsec, bool log);

    bool TakeSweep();
    bool align(AlignType type);
    bool preselCenter();
    bool OptionPresent(const char* option);

    SpecAnalyzerModelType getModelType() const { return m_modelType; }
    void setModelType(SpecAnalyzerModelType type) { m_modelType = type; }
    /// In Hz; 0 until the analyzer has told it.
    double getMaxFrequency() const { return m_maxFrequencyHz; }
    void setMaxFrequency(double hz) { m_maxFrequencyHz = hz; }
    /// False from the first failed reading on.
    bool getSaCommunication() const { return m_communication; }
    void setSaCommunication(bool ok) { m_communication = ok; }

    // ---- Settings (SpecAnalyzerSetters.cpp) -------------------------------------------------------------------------
    // A setter logs a value that is out of range or cannot be sent, keeps the old one and returns false.

    /// Sends every setting; 1 when all were taken.
    int setupMeas() override;

    bool setFrequency(double hz);
    bool setSpan(double hz);
    bool setReferenceLevel(double dbm);
    bool setResolutionBw(double hz);
    bool setSweepTime(double seconds);
    bool setAttenuationLevel(int dB);
    bool setFreqRef(SpecAnalyzerFreqRef reference);
    bool setIntRefOut(SpecAnalyzerIntRefOut state);
    bool setVerticalScale(VerticalScale scale);
    bool setTimeoutSeconds(double seconds);
    /// These two clip the count to the analyzer's range.
    bool setNumSweepPoints(int count);
    bool setNumAverages(int count);
    /// Succeeds on an analyzer that has no preamplifier.
    bool setInternalPreamp(bool on);

    bool setMarkerType(SpecAnalyzerMarkerType type);
    bool setMarkerFunc(SpecAnalyzerMarkerFunc function);
    /// Band power over the middle eight tenths of the sweep.
    bool setBandMarker();
    bool setMarkerX(double x);
    bool setMarkerFreq(int marker, double hz);
    bool MarkerToRefLevel(int marker);

    double getFrequency() const { return m_settings.frequencyHz; }
    double getSpan() const { return m_settings.spanHz; }
    double getReferenceLevel() const { return m_settings.referenceLevelDbm; }
    double getResolutionBw() const { return m_settings.resolutionBwHz; }
    double getSweepTime() const { return m_settings.sweepTimeSeconds; }
    int getAttenuationLevel() const { return m_settings.attenuationDb; }
    SpecAnalyzerFreqRef getFreqRef() const { return m_settings.freqRef; }
    SpecAnalyzerIntRefOut getIntRefOut() const { return m_settings.intRefOut; }
    double getTimeoutSeconds() const { return m_settings.timeoutSeconds; }
    int getNumSweepPoints() const { return m_settings.numSweepPoints; }
    int getNumAverages() const { return m_settings.numAverages; }
    bool getInternalPreamp() const { return m_settings.internalPreamp; }
    SpecAnalyzerMarkerType getMarkerType() const { return m_settings.markerType; }
    SpecAnalyzerMarkerFunc getMarkerFunc() const { return m_settings.markerFunc; }

private:
    using Command = Text<100>;

    struct Reading {
        double value;
        bool ok;
    };

    /// For commands that keep the analyzer busy, whatever the object's own time-out.
    static constexpr double kSlowTimeout = 10.0;

    bool send(const char* command) const;
    static bool sendSlow(const char* command);
    static BenchReply receive(double timeoutSeconds, bool asked = true);

    bool identify(const char* identity);
    Reading readMarker(const char* amplitudeQuery);
    static void reportInvalidMarkerType(const char* where);
    static void reportInvalidMarkerFunc(const char* where);

    /// Logs `failure` when the command could not be sent.
    bool sendOrReport(const char* command, const char* where, const char* failure) const;

    struct Refusals;
    bool sendIfValid(bool valid, const char* command, const char* where, const Refusals& refusals) const;

    SpecAnalyzerSettings m_settings;
    SpecAnalyzerModelType m_modelType = MODEL_QSA;
    double m_maxFrequencyHz = 0.0;
    bool m_communication = true;
};
