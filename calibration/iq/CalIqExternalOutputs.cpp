#include "calibration/CalArrayNames.h"
#include "calibration/iq/CalIq.h"
#include "calibration/iq/IqStep.h"
#include "calibration/iq/OutputSearch.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

#include <cmath>
#include <numbers>

namespace {

using Utils = CalTestUtils;

constexpr double kToleranceVolts = 0.0001;
constexpr OutputSearchPlan kGain{
    .name = "MinimizeOffset_Iteration - Ext Out Gain", .slope = 0.0, .toleranceVolts = kToleranceVolts};
constexpr OutputSearchPlan kICommonMode{
    .name = "MinimizeOffset Iteration - BB: IQ_EXT_I_CM_DAC", .slope = 3000.0, .toleranceVolts = kToleranceVolts};
constexpr OutputSearchPlan kQCommonMode{
    .name = "MinimizeOffset Iteration - BB: IQ_EXT_Q_CM_DAC", .slope = 3000.0, .toleranceVolts = kToleranceVolts};

/// The value of the fine-enable latch, and the place in the two common-mode arrays.
enum CommonModeRange { COARSE, FINE };

Scpi_Setting qGainAround(FirmwareInterface* fi, double iGain)
{
    return {fi,           "DIAG:BBG:CAL:GAIN Q,", "DIAG:BBG:CAL:GAIN? Q", iGain,
            0.75 * iGain, 1.25 * iGain,           kGainResolution,        TERM_NONE};
}

/// Centres the two external outputs and makes the Q one as large as the I one.
class ExternalOutputs {
public:
    ExternalOutputs(FirmwareInterface& fi, double iGain)
        : m_fi{fi},
          m_iGain{iGain},
          m_iOutput{settledDetector(&fi, "BB: ADC_EXT_I")},
          m_qOutput{settledDetector(&fi, "BB: ADC_EXT_Q")},
          m_qGain{&fi, kGain, qGainAround(&fi, iGain), m_qOutput},
          m_iCommonMode{&fi, kICommonMode, centredDac(&fi, bb::IQ_EXT_I_CM_DAC), m_iOutput},
          m_qCommonMode{&fi, kQCommonMode, centredDac(&fi, bb::IQ_EXT_Q_CM_DAC), m_qOutput}
    {}

    bool measure()
    {
        bool ok = centre();
        settleAtCirclePoint(CIRCLE_DIAGONAL);
        const double iVolts = m_iOutput.makeMeas();
        ok &= balance(iVolts);
        ok &= measureRange(iVolts);
        Utils::incPercentComplete();
        return ok;
    }

    bool write() const
    {
        return writeResults({{bb_array::IQ_I_OFFSET_EXT_OUT_CM, m_iCodes},
                             {bb_array::IQ_Q_OFFSET_EXT_OUT_CM, m_qCodes},
                             {bb_array::IQ_GAIN_IMB_EXT_OUT, alone(m_imbalance)},
                             {bb_array::IQ_ATTEN_MAX_RANGE, alone(m_rangeFactor)}});
    }

private:
    bool centre()
    {
        settleAtCirclePoint(CIRCLE_CENTRE);
        const double targetVolts = 2.0 * readPoint(m_fi, "BB: ACOM");
        matchGainDacs(m_fi);
        awaitCommands(m_fi);

        // The fine range need not reach the target: its nearest code is then the best there is.
        m_fi.setLatch(bb::IQ_CM_DAC_FINE_ENABLE, FINE);
        centreOn(targetVolts, FINE, "IOffExtOutCm[1]: ", "QOffExtOutCm[1]: ");
        m_fi.setLatch(bb::IQ_CM_DAC_FINE_ENABLE, COARSE);
        Utils::incPercentComplete();
        return centreOn(targetVolts, COARSE, "IOffExtOutCm[0]: ", "QOffExtOutCm[0]: ");
    }

    bool centreOn(double volts, CommonModeRange range, const char* iLabel, const char* qLabel)
    {
        bool ok = m_iCommonMode.seek(volts);
        m_iCodes[range] = m_iCommonMode.code();
        logValue(iLabel, m_iCodes[range]);
        ok &= m_qCommonMode.seek(volts);
        m_qCodes[range] = m_qCommonMode.code();
        logValue(qLabel, m_qCodes[range]);
        return ok;
    }

    bool balance(double iVolts)
    {
        const bool ok = m_qGain.seek(iVolts);
        m_imbalance = m_iGain - m_qGain.code();
        logValue("IQGainImbExtOut: ", m_imbalance);
        return ok;
    }

    /// Only the Q gain has moved since the I output read `earlierVolts`, so a reading far from that is the ADC's fault.
    bool measureRange(double earlierVolts)
    {
        const auto rmsGain = askDirectly(m_fi, "DIAG:BBG:CAL:GAIN? RMSG");
        const double volts = m_iOutput.makeMeas();
        if (!rmsGain) {
            return false;
        }
        m_rangeFactor = std::numbers::sqrt2 / (volts / *rmsGain);
        if (!std::isnormal(m_rangeFactor) || !Utils::checkLimits(volts / earlierVolts, 0.75, 1.25)) {
            logError("calIqExternalOutputs", "No attenuator range follows from %g V at a gain of %g.", volts, *rmsGain);
            return false;
        }
        return true;
    }

    FirmwareInterface& m_fi;
    double m_iGain;
    Abus_Meas m_iOutput;
    Abus_Meas m_qOutput;
    OutputSearch<Scpi_Setting> m_qGain;
    OutputSearch<Dac_Setting> m_iCommonMode;
    OutputSearch<Dac_Setting> m_qCommonMode;

    std::array<double, 2> m_iCodes{kMidCode, kMidCode};
    std::array<double, 2> m_qCodes{kMidCode, kMidCode};
    double m_imbalance = 0.0;
    double m_rangeFactor = 0.0;
};

} // namespace

bool CalIq::calIqExternalOutputs()
{
    const auto step = qualified("calIqExternalOutputs");
    logStepBegin("IQ External Output Calibration: ", step.c_str());
    Utils::checkInstErrors();
    m_fi->sendScpi("DM:CORR:OPT EXT", -1);
    zeroGainRatio(*m_fi);

    std::optional<ExternalOutputs> outputs;
    if (const auto iGain = askDirectly(*m_fi, "DIAG:BBG:CAL:GAIN? I")) {
        outputs.emplace(*m_fi, *iGain);
    }
    bool ok = outputs && outputs->measure();

    optimizeForRfOutput(*m_fi);
    ok &= !Utils::checkInstErrors();
    if (ok && !Utils::getAbortStatus()) {
        ok = outputs->write();
    }
    return endStep(step.c_str(), ok);
}
