#pragma once

#include "calibration/iq/IqRevision.h"
#include "calibration/iq/IqSearches.h"
#include "framework/registry/Routine.h"

#include <span>

enum CalIqTypeEnum : int { IQ_CAL_DC, IQ_CAL_USER, IQ_CAL_FULL };

/// 301: calibrates the IQ modulator and the baseband paths round it, with the instrument's own test points alone.
/// The instrument says which kind to run. This class suits RF boards up to hardware id 4.
///
/// No step counts an abort as a failure: it skips what remains, writes nothing and leaves the verdict to run().
class CalIq : public Routine {
public:
    explicit CalIq(FirmwareInterface* fi);

    int run() override;

    // ---- The three kinds (CalIqDc.cpp, CalIqUserAndFull.cpp) --------------------------------------------------------

    /// Nulls at the present frequency, under the user's own set-up. The result stays in the hardware.
    virtual bool calIqDc();
    /// The RF output over the user's range, and the external paths unless that is a single frequency.
    virtual bool calIqUser();
    virtual bool calIqFull();

    // ---- Nulling at the RF output (CalIqRfOutput.cpp, CalIqSingleFreq.cpp) ------------------------------------------

    /// The DC kind uses `startHz` alone. `scale` is the test circle's radius as a share of the DC bias.
    virtual bool calIqRfOutput(CalIqTypeEnum type, double startHz, double stopHz, double scale);

    /// Repeats the four searches, which disturb one another, until all four errors are small at once.
    virtual bool calIqRfOutputSingleFreq(MinimizeOffset_Iteration& alc, IqSearches& searches, IqFailureCounts& failures,
                                         bool forceAlc, IqFirstRound firstRound, double scale);

    /// Brings the ALC integrator into its working range. `force` centres it even when it is there already.
    virtual bool calIqAlcSetup(MinimizeOffset_Iteration& alc, int& failures, bool force);

    /// False, with the two factors left alone, for a frequency above the last band.
    virtual bool calIqFreqOptimizations(double frequencyHz, std::span<const double> midValues,
                                        std::span<const double> chainFrequencies, double refLower, double refUpper,
                                        double& alcRef, double& toleranceFactor, double& delayFactor);

    // ---- The baseband paths (each in a file of its name) ------------------------------------------------------------

    /// `levelPercent` is the DC bias that the caller has set up.
    virtual bool calIqGainDacCorr(double scale, double levelPercent);
    virtual bool calIqExternalInputs(double frequencyHz, double scale);
    virtual bool calIqExternalOutputs();
    virtual bool calIqImpairmentScaling();

protected:
    CalIq(FirmwareInterface* fi, const IqRevision& revision);

private:
    class RfOutputNulling;
    class ExternalInputNulling;

    bool runDcKind();
    /// The operation's name in this class, for the log.
    Text<60> qualified(const char* operation) const;

    const IqRevision& m_revision;
};
