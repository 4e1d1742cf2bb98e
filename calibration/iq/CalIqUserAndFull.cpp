#include "calibration/iq/CalIq.h"
#include "calibration/iq/IqStep.h"
#include "framework/support/AskNumber.h"
#include "framework/support/Latches.h"
#include "framework/support/ScopeGuard.h"
#include "framework/utils/CalTestUtils.h"

namespace {

using Utils = CalTestUtils;

constexpr double kLowestHz = 100e3;
constexpr double kExternalInputsHz = 500e6;

/// A preset instrument with a DC bias on the modulator and the ALC loop open.
class CalibrationState : ScopeGuard {
public:
    CalibrationState(FirmwareInterface& fi, double biasPercent) : m_fi{fi}, m_hasGenerator{Utils::getBBGenOption() != 0}
    {
        fi.presetInstrument();
        if (m_hasGenerator) {
            fi.sendScpi(":RAD:ARB:BAS:FREQ:OFFS 0", -1);
        }
        m_biased = Utils::iqDcBiasSetup(true, biasPercent);
        keepRfInside(fi);
        fi.setOutputPower(0.0);
        fi.setLatch(rf::ALC_OPEN_LOOP_H, 1);
    }

    ~CalibrationState()
    {
        m_fi.setLatch(rf::ALC_OPEN_LOOP_H, 0);
        Utils::iqDcBiasCleanup(true);
    }

    bool hasGenerator() const { return m_hasGenerator; }
    /// Without the bias the circle does not reach the modulator, and every error would measure 0.
    bool biased() const { return m_biased; }

private:
    FirmwareInterface& m_fi;
    bool m_hasGenerator;
    bool m_biased = false;
};

/// Steps that each own a band of the progress bar. After a failure or an abort the rest are skipped.
class StepSequence {
public:
    explicit StepSequence(double progressIncrement)
    {
        Utils::setPercentComplete(1.0);
        Utils::setPercentCompleteInc(progressIncrement);
    }

    void upTo(double percent, FunctionRef<bool()> step)
    {
        Utils::setPercentCompleteMax(percent);
        if (m_ok && !Utils::getAbortStatus()) {
            m_ok = step();
        }
        Utils::setPercentComplete(percent);
    }

    bool finish() const
    {
        Utils::setPercentCompleteMax(100.0);
        return m_ok;
    }

private:
    bool m_ok = true;
};

} // namespace

bool CalIq::calIqUser()
{
    const CalibrationState state{*m_fi, m_revision.biasPercent};
    const auto startHz = askDirectly(*m_fi, "CAL:IQ:STAR?");
    const auto stopHz = askDirectly(*m_fi, "CAL:IQ:STOP?");
    if (!state.biased() || !startHz || !stopHz) {
        return false;
    }

    StepSequence steps{1.0};
    bool nulled = false; // also after an abort ahead of it
    steps.upTo(93.0, [&] { return nulled = calIqRfOutput(IQ_CAL_USER, *startHz, *stopHz, 1.0); });
    if (*startHz != *stopHz) {
        steps.upTo(96.0, [&] { return calIqExternalInputs(kExternalInputsHz, 1.0); });
        steps.upTo(99.0, [&] { return !state.hasGenerator() || calIqExternalOutputs(); });
    }
    Utils::setPercentComplete(Utils::getPercentCompleteMax());
    return steps.finish() && nulled;
}

bool CalIq::calIqFull()
{
    const auto maxHz = askMaxFrequency();
    if (!maxHz) {
        return false;
    }
    const CalibrationState state{*m_fi, m_revision.biasPercent};
    if (!state.biased()) {
        return false;
    }

    StepSequence steps{0.0125}; // for each of the gain DACs' 1024 codes
    steps.upTo(15.0, [&] { return !state.hasGenerator() || calIqGainDacCorr(1.0, m_revision.biasPercent); });
    Utils::setPercentCompleteInc(1.0);
    steps.upTo(96.0, [&] { return calIqRfOutput(IQ_CAL_FULL, kLowestHz, *maxHz, 1.0); });
    steps.upTo(97.0, [&] { return calIqExternalInputs(kExternalInputsHz, 1.0); });
    steps.upTo(98.0, [&] { return !state.hasGenerator() || calIqExternalOutputs(); });
    steps.upTo(99.0, [&] { return calIqImpairmentScaling(); });
    return steps.finish();
}
