#include "calibration/CalArrayNames.h"
#include "calibration/iq/CalIq.h"
#include "calibration/iq/IqStep.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

#include <vector>

namespace {

using Utils = CalTestUtils;

constexpr const char* kStep = "calIqGainDacCorr";
constexpr int kHighestCode = kGainDacCodes - 1;
constexpr double kFullScaleMarginVolts = 0.3;

/// Relative to the highest code. Code 0 still passes a good quarter of the signal.
double idealGain(int code)
{
    constexpr double kCodesBelowZero = 384.0;
    return (code + kCodesBelowZero) / (kHighestCode + kCodesBelowZero);
}

bool isPlausibleFactor(double factor)
{
    return Utils::checkLimits(factor, 0.96, 1.04);
}

/// A gain DAC, and the swing behind it between opposite points of the circle.
struct Channel {
    Channel(FirmwareInterface* fi, const char* latch, const char* point, const char* name, MeasTypeDeltaEnum axis)
        : dac{fi, latch, 0, 0, kHighestCode, 1},
          detector{fi, point, 0.0, 1, Averages{1}, PeriodUsec{1}},
          swing{fi, name, &detector, axis, 0.0, -10.0, 10.0, 1.0}
    {}

    /// Above 1 where the DAC gives too little.
    double measureFactor(int code) { return factors[code] = fullScaleVolts * idealGain(code) / swing.makeMeas(); }

    Dac_Setting dac;
    Abus_Meas detector;
    IqDelta_Meas swing;
    double fullScaleVolts = 0.0;
    std::vector<double> factors = std::vector<double>(kGainDacCodes, 1.0);
};

bool measureFullScale(FirmwareInterface& fi, Channel& i, Channel& q, double expectedVolts)
{
    i.dac.applySetting(kHighestCode);
    q.dac.applySetting(kHighestCode);
    awaitCommands(fi);
    i.fullScaleVolts = i.swing.makeMeas();
    q.fullScaleVolts = q.swing.makeMeas();
    logValue("iFullScale: ", i.fullScaleVolts);
    logValue("qFullScale: ", q.fullScaleVolts);

    const auto asExpected = [&](double volts) {
        return Utils::checkLimits(volts, expectedVolts - kFullScaleMarginVolts, expectedVolts + kFullScaleMarginVolts);
    };
    if (asExpected(i.fullScaleVolts) && asExpected(q.fullScaleVolts)) {
        return true;
    }
    logError(kStep, "IQ Signal Level out of expected range.");
    return false;
}

bool measureCode(Channel& i, Channel& q, int code)
{
    i.dac.applySetting(code);
    q.dac.applySetting(code);
    const double iFactor = i.measureFactor(code);
    const double qFactor = q.measureFactor(code);
    logText(HIGH, "%i\t\t%f\t%f\t%f\n", code, idealGain(code), iFactor, qFactor);
    if (isPlausibleFactor(iFactor) && isPlausibleFactor(qFactor)) {
        return true;
    }
    logError(kStep, "IQ Gain DAC Calibration Data out of range.");
    return false;
}

} // namespace

bool CalIq::calIqGainDacCorr(double scale, double levelPercent)
{
    logStepBegin("IQ Gain Dac Corrections Calibration: ", kStep);
    bool ok = !Utils::checkInstErrors();
    m_fi->setOutputFrequency(1e9);
    zeroGainRatio(*m_fi);

    Channel i{m_fi, bb::IQ_I_GAIN_DAC, "BB: ADC_INT_I", "I Gain Meas BB", I_OFFSET_DELTA};
    Channel q{m_fi, bb::IQ_Q_GAIN_DAC, "BB: ADC_INT_Q", "Q Gain Meas BB", Q_OFFSET_DELTA};
    ok &= measureFullScale(*m_fi, i, q, m_revision.fullScaleVolts * scale * levelPercent / 100.0);

    logText(HIGH, "%s\t%s\t%s\t%s\n", "DAC Code", "DAC Gain", "I Gain Corr", "Q Gain Corr");
    bool aborted = false;
    for (int code = 0; code <= kHighestCode && !aborted; ++code) {
        aborted = Utils::incPercentComplete();
        ok &= measureCode(i, q, code);
    }

    optimizeForRfOutput(*m_fi);
    ok &= !Utils::checkInstErrors();
    if (ok && !aborted) {
        ok = writeResults(
            {{bb_array::IQ_I_GAIN_DAC_LINEARITY, i.factors}, {bb_array::IQ_Q_GAIN_DAC_LINEARITY, q.factors}},
            CalArrayBase::Resize::Yes);
    }
    return endStep(kStep, ok);
}
