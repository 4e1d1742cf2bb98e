#pragma once

#include "calibration/CalArrayNames.h"
#include "calibration/channel/LogDetector.h"
#include "framework/measure/MinimizeOffset_Iteration.h"
#include "framework/registry/Routine.h"
#include "framework/support/CalArray.h"

#include <optional>

/// 304: finds the magnitude and phase corrections that make the modulated output flat, over the RF range and over the
/// bandwidth of the I and Q paths. It needs no bench instrument: the ARB makes the test tones, and the ALC's log
/// detector, with the loop open, measures them.
///
/// Each of the four phases runs only when those before it passed, and with their results in effect.
class CalRFFlatness : public Routine {
public:
    /// The IQ modulator's settings over frequency.
    struct IqCalData {
        using Array = CalArray<300>;

        Array gridHz{bb_array::RF_FREQ_INDEX};
        Array quadrature{bb_array::IQ_QUAD};
        Array gainImbalance{bb_array::IQ_GAIN_IMB};
        Array iOffset{bb_array::IQ_I_OFFSET};
        Array qOffset{bb_array::IQ_Q_OFFSET};
        Array prelevelReference{bb_array::IQ_PRELEVEL_REF};
        Array vblo{bb_array::IQ_VBLO};
    };

    /// Nulls the ALC integrator with the modulator offset DAC. It carries its last result to the next frequency.
    using OffsetSearch = MinimizeOffset_Iteration;

    explicit CalRFFlatness(FirmwareInterface* fi);

    int run() override;

    // ---- The phases, in their order, each in a source file of its own. True for a pass. -----------------------------

    /// Fills the detector's two measured curves. It moves chain points that repeat or lie above the source's range.
    bool measAbusSensitivity(LogDetector& detector);
    bool measRfFlatness(LogDetector& detector, const IqCalData& iq, OffsetSearch& search);
    bool measBbFlatness(LogDetector& detector, OffsetSearch& search);
    bool measRfFineFlatness(LogDetector& detector, OffsetSearch& search);

    // ---- The steps that they share. Whatever returns false has logged why. ------------------------------------------

    static bool loadIqCalData(IqCalData& iq);
    /// Sets the IQ path for a frequency, as the firmware does when it tunes the synthesizer itself.
    bool setIqSystem(double hz, const IqCalData& iq);

    void preFreqChange();
    void postFreqChange();
    /// Sets the frequency and its mid-V power, which it returns. A level step follows with the attenuator held.
    double setCarrier(const LogDetector& detector, double hz, std::optional<double> levelStepDb);

    /// Brings the opened loop's integrator back into its working range, if it has left it.
    bool powerSearch(OffsetSearch& search);
    /// A reading once the opened loop has come to rest.
    double settledPowerDb(LogDetector& detector, double hz);

    /// Plays a constant I and Q: one tone, which the ARB's frequency offset can move.
    static bool createDcIqArbFile();
    static bool setToneOffset(double hz);
    /// Creates that tone and puts it on the carrier.
    static bool startDcTone();
    static bool setChannelCorrection(bool on);

private:
    bool measureAll(double maxHz);
    /// The verdict of a flatness pass, whose arrays go into effect when it passed. Logs one of the two texts.
    static bool conclude(bool passed, const char* passedText, const char* failedText);
};
