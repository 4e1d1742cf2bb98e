#include "calibration/skew/CalIqSkewRf.h"

#include "calibration/CalArrayNames.h"
#include "calibration/CalTones.h"
#include "calibration/ErrorReport.h"
#include "calibration/channel/SpectrumTransforms.h"
#include "framework/host/ToneTable.h"
#include "framework/support/SmartDoubleArray.h"
#include "framework/utils/CalTestUtils.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kCarrierHz = 2.19e9;
constexpr double kToneSpacingHz = 5e6;
constexpr int kTones = 21;
constexpr double kLargestSkewPs = 1000.0;

constexpr SpecAnalyzerSettings kAnalyzerSettings{.frequencyHz = kCarrierHz,
                                                 .spanHz = 0.0,
                                                 .referenceLevelDbm = -5.0,
                                                 .resolutionBwHz = 100.0,
                                                 .markerType = MARKER_NORMAL,
                                                 .markerFunc = MARKER_FUNC_BAND,
                                                 .freqRef = FREQ_REF_INTERNAL,
                                                 .intRefOut = REF_OUT_ON,
                                                 .timeoutSeconds = 2.0,
                                                 .measDelayMsec = 100,
                                                 .attenuationDb = 20,
                                                 .sweepTimeSeconds = 0.1,
                                                 .numSweepPoints = 601,
                                                 .numAverages = 0,
                                                 .internalPreamp = false};

struct Comb {
    int upperPhaseDegrees; ///< of the tones above the carrier; the others have 0
    double progressEnd;
    std::array<double, kTones> magnitudes{};
};

/// Writes element 0, and puts the array into effect.
bool applySkew(CalArrayBase& correction, double skewPs)
{
    correction[0] = skewPs;
    const bool written = correction.write();
    logText(LOW, "REFRESHing the calibration arrays from RAM to FW.\n");
    return writeSource("SERV:PROD:CAL:REFR") && written;
}

} // namespace

CalIqSkewRf::CalIqSkewRf(FirmwareInterface* fi) : Routine{fi, 303, "IQ Skew RF Calibration"} {}

int CalIqSkewRf::run()
{
    const bool automatic =
        CalTestUtils::getFlagEnum(flag::FullAutomation) != OFF || getCalTestNumber() == kAutomaticNumber;
    CalTestUtils::calTestBegin(getCalTestParameters(), true);
    SpecAnalyzer_Meas analyzer{m_fi, "SA IQ Skew Measurement", 0.0, kAnalyzerSettings};

    const bool connected = verifyConnections(analyzer, automatic);
    const bool calibrated = !CalTestUtils::setPercentComplete(2.0) && connected && calibrate(analyzer);

    endAndReport(*m_fi, getCalTestParameters(), calibrated,
                 {.preset = true, .refresh = true, .flush = true, .failureError = "Err_Cal_IQ_Mod_Skew_Failure"});
    return 1;
}

bool CalIqSkewRf::calibrate(SpecAnalyzer_Meas& analyzer)
{
    CalArray<2> correction{bb_array::IQ_SKEW_CORRECTION};
    if (!correction.readExactly(2)) {
        analyzer.breakConnect();
        return false;
    }
    const double originalPs = correction[0];

    logText(LOW, "Initializing the IQ Skew RF calibration value.\n");
    bool ok = applySkew(correction, 0.0);
    m_fi->setOutputFrequency(kCarrierHz);
    m_fi->setRfOutput(1);
    m_fi->setOutputPower(-10.0);
    if (ok) {
        ok = measureAndWrite(analyzer, correction);
        removeCalTones(*m_fi);
        CalTestUtils::setPercentComplete(99.0);
    }
    ok &= analyzer.breakConnect();

    if (!ok || CalTestUtils::getAbortStatus()) {
        logText(LOW, "Calibration Failed: Restoring original calibration data.\n");
        applySkew(correction, originalPs);
        CalTestUtils::checkInstErrors();
        return false;
    }
    return true;
}

bool CalIqSkewRf::measureAndWrite(const SpecAnalyzer_Meas& analyzer, CalArrayBase& correction)
{
    Comb iOnly{.upperPhaseDegrees = 0, .progressEnd = 30.0};
    Comb qOnly{.upperPhaseDegrees = 180, .progressEnd = 60.0};
    Comb both{.upperPhaseDegrees = 90, .progressEnd = 90.0};
    std::array<double, kTones> frequencies{};

    bool ok = true;
    CalTestUtils::setPercentComplete(5.0);
    CalTestUtils::setPercentCompleteInc(1.0);
    for (Comb* comb : {&iOnly, &qOnly, &both}) {
        CalTestUtils::setPercentCompleteMax(comb->progressEnd);
        ok &= playComb(comb->upperPhaseDegrees);
        ok &= measureToneMagnitudes(kCarrierHz, kToneSpacingHz, analyzer, frequencies, comb->magnitudes);
        CalTestUtils::setPercentComplete(comb->progressEnd);
        convertDBmToVrms(comb->magnitudes);
        normalizeToCenter(comb->magnitudes);
    }
    CalTestUtils::setPercentCompleteMax(100.0);

    double skewPs = 0.0;
    ok &= calculateIqSkew(frequencies, iOnly.magnitudes, qOnly.magnitudes, both.magnitudes, skewPs);
    if (!CalTestUtils::checkLimits(skewPs, -kLargestSkewPs, kLargestSkewPs)) {
        logError(getCalTestParameters().getName(), "Calibraiton limit violation.  IQ Skew out of range.");
        ok = false;
    }
    if (CalTestUtils::setPercentComplete(95.0) || !ok) {
        return false;
    }
    const bool applied = applySkew(correction, skewPs);
    return !CalTestUtils::checkInstErrors() && applied;
}

bool CalIqSkewRf::playComb(int upperPhaseDegrees)
{
    constexpr int kOn = 1;
    Text<200> table{":RAD:ARB:GPL:TTAB %u,%f,%i", kSkewToneTableKey, kToneSpacingHz, kTones};
    for (int tone = 0; tone < kTones; ++tone) {
        table.append(",%i,%i", tone > kTones / 2 ? upperPhaseDegrees : 0, kOn);
    }
    const bool accepted = CalTestUtils::writeScpiSource(table.c_str());
    awaitCommands(*m_fi);
    return !CalTestUtils::checkInstErrors() && accepted;
}

bool CalIqSkewRf::measureToneMagnitudes(double centreHz, double spacingHz, SpecAnalyzer_Meas analyzer,
                                        std::span<double> frequencies, std::span<double> magnitudes)
{
    const int count = static_cast<int>(frequencies.size());
    const int centre = count / 2;
    bool ok = true;
    for (int tone = 0; tone < count; ++tone) {
        frequencies[tone] = centreHz + (tone - centre) * spacingHz;
        ok &= analyzer.setFrequency(frequencies[tone]);
        ok &= analyzer.makeCheckedMeas().has_value();
        magnitudes[tone] = analyzer.getMeas();
        if (CalTestUtils::incPercentComplete()) {
            return false;
        }
    }
    return ok;
}

bool CalIqSkewRf::calculateIqSkew(std::span<const double> frequencies, std::span<const double> iMag,
                                  std::span<const double> qMag, std::span<const double> iqMag, double& skewPs)
{
    logText(MEDIUM, "\nFreq (MHz)\t\tiMag\t\tqMag\t\tiqMag\t\tbeta\t\tgama\t\ttheta\n");
    SmartDoubleArray storage{static_cast<unsigned int>(frequencies.size())};
    const auto angles = storage.values();
    for (std::size_t i = 0; i < angles.size(); ++i) {
        // The law of cosines, for I of length 1, Q of length beta and their sum.
        const double beta = qMag[i] / iMag[i];
        const double gama = std::numbers::sqrt2 * iqMag[i] / iMag[i];
        angles[i] = std::asin((1.0 + beta * beta - gama * gama) / (2.0 * beta));
        logText(MEDIUM, "%f\t\t%f\t%f\t%f\t%f\t%f\t%f\n", frequencies[i] / 1e6, iMag[i], qMag[i], iqMag[i], beta, gama,
                angles[i]);
    }

    std::array<double, 2> line{};
    const bool fitted = CalTestUtils::polynomialCurvefit(frequencies, angles, 1, line);
    skewPs = fitted ? CalTestUtils::pround(-line[1] / (2.0 * kPi) * 1e12, 0) : std::numeric_limits<double>::quiet_NaN();
    logText(MEDIUM, "\nIQ Skew (pS):\t%f\n", skewPs);
    return fitted;
}
