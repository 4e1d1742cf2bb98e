/*
 * Measures the output level at the middle of frequency bands and judges it against limits that
 * widen with frequency. The source is preset with its output off, the operator connects the
 * sensor, and the output comes on after the meter has been set up. The synthesizer bands are
 * checked first; on a digital instrument the baseband filter bands follow, with the modulator
 * biased. Both passes share checkBands, which derives the bands from a stored array of edges, and
 * checkPoint, which sets, reads and records one level. An abort ends the remaining measurements
 * and fails the run.
 */
#include "calibration/power/CalInstallationPowerCheck.h"

#include "calibration/CalArrayNames.h"
#include "calibration/power/MeterAdjustment.h"
#include "framework/support/AskNumber.h"
#include "framework/support/CalArray.h"
#include "framework/utils/CalTestUtils.h"

namespace {

constexpr int kMostStoredEdges = 19;
constexpr double kLowestHz = 250e3;
/// A band that ends here is never measured.
constexpr double kBeyondEveryInstrumentHz = 999e9;

} // namespace

CalInstallationPowerCheck::CalInstallationPowerCheck(FirmwareInterface* fi)
    : Routine{fi, 101, "Installation Confidence Check For Power"}
{}

int CalInstallationPowerCheck::run()
{
    const bool baseband = CalTestUtils::isDigital();
    CalTestUtils::calTestBegin(getCalTestParameters(), true);
    m_fi->operationStarted(getCalTestNumber());

    // Any flag value other than B selects channel A.
    const Channel channel = CalTestUtils::getFlagEnum(flag::LfSensorChannel) == B ? CHANNEL_B : CHANNEL_A;
    auto meter = makeAdjustmentMeter(m_fi, channel, TRIGGER_CONTINUOUS_ON, 2.0);
    setupDUTForAdjustment();
    CalTestUtils::setPercentComplete(1.0);

    bool passed = setupPMForAdjustment(meter);
    if (passed) {
        passed = checkAllBands(meter, baseband);
        m_fi->disconnectRemote(REMOTE_POWER_METER);
    }
    // setPercentComplete returns true after an abort, so a late abort turns a pass into a failure.
    passed &= !CalTestUtils::setPercentComplete(99.0);
    CalTestUtils::selfTestEnd(getCalTestParameters(), passed);
    return passed ? 1 : 0;
}

bool CalInstallationPowerCheck::setupDUTForAdjustment()
{
    m_fi->presetInstrument();
    m_fi->setOutputPower(-20.0);
    m_fi->setOutputFrequency(900e6);
    // The output stays off until checkAllBands, so the sensor is connected while no RF is being
    // sent out.
    writeSource("OUTP:STAT OFF");
    CalTestUtils::checkInstErrors();
    return true;
}

bool CalInstallationPowerCheck::setupPMForAdjustment(PowerMeter_Meas& meter)
{
    CalTestUtils::connect(PATH_RF_OUT_TO_LF_SENSOR);
    CalTestUtils::connect(PATH_SOURCE_TO_LAN);
    CalTestUtils::connect(PATH_GPIB_CONVERTER_TO_PM);
    if (!CalTestUtils::prompt(false)) {
        logText(LOW, "\n\n***User Aborted Hookup***\n\n");
        CalTestUtils::setAbortStatus();
        return false;
    }
    return connectAndSetUp(meter);
}

bool CalInstallationPowerCheck::checkAllBands(PowerMeter_Meas& meter, bool baseband)
{
    CalTestUtils::setPercentComplete(5.0);
    writeSource("OUTP:STAT ON");
    // Sets the share of the progress that checkBands may divide up: from 5 to 50 percent when the
    // baseband bands follow, else up to 99.
    CalTestUtils::setPercentCompleteMax(baseband ? 50.0 : 99.0);
    bool passed = powerCheckForTORKBands(meter);

    if (baseband && !CalTestUtils::getAbortStatus()) {
        CalTestUtils::setPercentComplete(50.0);
        CalTestUtils::setPercentCompleteMax(99.0);
        passed &= powerCheckForOxbellineBands(meter);
    }
    return passed;
}

bool CalInstallationPowerCheck::powerCheckForTORKBands(PowerMeter_Meas& meter)
{
    const auto maxHz = askMaxFrequency();
    // The instrument's own maximum closes the last band, so the stretch above the highest edge is
    // measured too.
    return maxHz && checkBands(meter, rf_array::SYNTH_BANDCROSS_FREQ, *maxHz, false);
}

bool CalInstallationPowerCheck::powerCheckForOxbellineBands(PowerMeter_Meas& meter)
{
    // Without the bias the signal would not pass through the modulator, and a right level would prove nothing.
    bool passed = CalTestUtils::iqDcBiasSetup(true, 99.99);
    // The bands are checked even if the bias set-up failed, and the clean-up below runs whatever
    // the outcome.
    passed &= checkBands(meter, bb_array::RF_FILTER_FREQ_KHZ, kBeyondEveryInstrumentHz, true);
    CalTestUtils::iqDcBiasCleanup(true);
    return passed;
}

bool CalInstallationPowerCheck::checkBands(PowerMeter_Meas& meter, const char* edgeArray, double finalEdgeHz,
                                           bool baseband)
{
    CalArray<kMostStoredEdges> edges{edgeArray};
    if (!edges.readFrequencies()) {
        return false;
    }
    const double percentLeft = CalTestUtils::getPercentCompleteMax() - CalTestUtils::getPercentComplete();
    CalTestUtils::setPercentCompleteInc(percentLeft / edges.size());

    bool passed = true;
    int band = 0;
    // N edges make N + 1 bands, hence the <=. Edges at 250 and 500 MHz with a final edge of 1 GHz
    // give 250 kHz to 250 MHz, 250 to 500 MHz and 500 MHz to 1 GHz; the first has its centre at
    // 125.125 MHz before rounding.
    for (; band <= edges.size(); ++band) {
        const double lowerHz = band == 0 ? kLowestHz : edges[band - 1];
        const double upperHz = band == edges.size() ? finalEdgeHz : edges[band];
        const auto maxHz = askMaxFrequency();
        if (!maxHz) {
            return false;
        }
        // A band that reaches past the maximum is left out whole, and the loop stops there, which
        // relies on rising edges.
        if (upperHz > *maxHz) {
            break;
        }
        passed &= checkPoint(meter, CalTestUtils::pround((lowerHz + upperHz) / 2.0, 6), baseband);
        if (CalTestUtils::incPercentComplete()) {
            return false;
        }
    }
    // Without this test, a run that measured nothing would return the initial true.
    if (band == 0) {
        logError("CalInstallationPowerCheck::run", "No band lies within the instrument's range: %s\n", edgeArray);
        return false;
    }
    return passed;
}

bool CalInstallationPowerCheck::checkPoint(PowerMeter_Meas& meter, double hz, bool baseband)
{
    m_fi->setOutputFrequency(hz);
    const double levelDbm = getPower(hz, baseband);
    m_fi->setOutputPower(levelDbm);

    const bool tuned = meter.setFrequency(hz); // else it applies the wrong calibration factor
    const double dbm = CalTestUtils::pround(meter.readPower(), -2);

    const double limitDb = getLimit(hz, baseband);
    const Text<60> name{baseband ? "Dig Power Check @ %4g MHz" : "Power Check @ %4g MHz", hz / 1e6};
    // At 2 GHz the synthesizer check sets 7 dBm with a limit of 0.7 dB and so accepts 6.3 to 7.7
    // dBm. If the meter was not tuned, kNoReading is judged in place of the reading, and the point
    // still gets its record.
    return CalTestUtils::testRecord(tuned ? dbm : PowerMeter_Meas::kNoReading, levelDbm - limitDb, levelDbm + limitDb,
                                    name.c_str());
}

double CalInstallationPowerCheck::getPower(double /*hz*/, bool baseband)
{
    return baseband ? 2.0 : 7.0;
}

double CalInstallationPowerCheck::getLimit(double hz, bool /*baseband*/)
{
    // Upper bounds are inclusive: exactly 3 GHz gets 0.7 dB, and anything above 6 GHz gets 1.0 dB.
    if (hz <= 1e9) {
        return 0.6;
    }
    if (hz <= 3e9) {
        return 0.7;
    }
    return hz <= 6e9 ? 0.8 : 1.0;
}
