#pragma once

/// Only the first has a switched reference output; the last is slow to align.
enum SpecAnalyzerModelType : int { MODEL_QSA, MODEL_QSB201, MODEL_QSB301 };

enum SpecAnalyzerMarkerType : int { MARKER_NORMAL, MARKER_FREQ_COUNT };
enum SpecAnalyzerMarkerFunc : int { MARKER_FUNC_OFF, MARKER_FUNC_PEAK, MARKER_FUNC_BAND };
enum SpecAnalyzerFreqRef : int { FREQ_REF_INTERNAL, FREQ_REF_EXTERNAL };
enum SpecAnalyzerIntRefOut : int { REF_OUT_ON, REF_OUT_OFF };
enum AlignType : int { ALIGN_ALL, ALIGN_RF, ALIGN_IF, ALIGN_ADC, ALIGN_IF_FLATNESS, ALIGN_GAIN };
enum VerticalScale : int { SCALE_LINEAR, SCALE_LOG };

struct SpecAnalyzerSettings {
    /// Leaves the resolution bandwidth, the attenuation or the sweep time to the analyzer.
    static constexpr int kAuto = -1;

    double frequencyHz = 0.0; ///< of the centre
    double spanHz = 0.0;
    double referenceLevelDbm = 0.0;
    double resolutionBwHz = kAuto;
    SpecAnalyzerMarkerType markerType = MARKER_NORMAL;
    SpecAnalyzerMarkerFunc markerFunc = MARKER_FUNC_OFF;
    SpecAnalyzerFreqRef freqRef = FREQ_REF_INTERNAL;
    SpecAnalyzerIntRefOut intRefOut = REF_OUT_ON;
    double timeoutSeconds = 2.0;
    int measDelayMsec = 0; ///< before a frequency count
    int attenuationDb = kAuto;
    double sweepTimeSeconds = kAuto;
    int numSweepPoints = 601;
    int numAverages = 0; ///< 0 is off
    bool internalPreamp = false;
};
