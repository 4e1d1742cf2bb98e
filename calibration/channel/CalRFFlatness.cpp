/*
 * Runs the channel correction as a chain of phases that share one level detector; a phase starts
 * only if all before it succeeded and there was no abort. The other functions are tools for the
 * phases: they tune the carrier with the attenuator held, bring the level loop back into range,
 * load and apply the IQ settings, and play a test tone. A phase can end through conclude, which
 * refreshes the firmware's arrays on a pass.
 */
#include "calibration/channel/CalRFFlatness.h"

#include "calibration/ErrorReport.h"
#include "calibration/iq/AlcRecovery.h"
#include "framework/host/ToneTable.h"
#include "framework/measure/Alc_Dac_Setting.h"
#include "framework/support/AskNumber.h"
#include "framework/support/Finally.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

namespace {

/// Fills the progress up to the last phase's share, and gives the next phase its own.
void advanceToShare(double percent)
{
    // The order matters: the progress first jumps to the old ceiling, and only then is the ceiling
    // raised. With a ceiling of 6, a call with 55 leaves the progress at 6 and room up to 55.
    CalTestUtils::setPercentComplete(CalTestUtils::getPercentCompleteMax());
    CalTestUtils::setPercentCompleteMax(percent);
}

} // namespace

CalRFFlatness::CalRFFlatness(FirmwareInterface* fi) : Routine{fi, 304, "IQ Channel Correction Calibration"} {}

int CalRFFlatness::run()
{
    const double maxHz = CalTestUtils::getDutMaxFreq();
    CalTestUtils::calTestBegin(getCalTestParameters(), true);

    const bool measured = measureAll(maxHz);

    endAndReport(*m_fi, getCalTestParameters(), measured,
                 {.preset = true, .refresh = true, .flush = true, .failureError = "Err_Cal_IntChanCorr_Failure"});
    // The result is 1 after a failure too; the verdict goes out through endAndReport.
    return 1;
}

bool CalRFFlatness::measureAll(double maxHz)
{
    Alc_Dac_Setting offsetDac{m_fi, rf::ALC_MOD_OFFSET_DAC, 2048, 0, 4095, 1};
    Abus_Meas integrator{m_fi, "RF: ALC_LOOP_INT", 0.0, 1, Averages{16}, PeriodUsec{1}};
    OffsetSearch search(m_fi, "MinimizeOffset Iteration - RF: ALC_MOD_OFFSET_DAC", &offsetDac, &integrator,
                        {.initialSetting = 2048, .desiredMeas = 0.0, .tolerance = 0.05});
    IqCalData iq;
    LogDetector detector{m_fi};
    bool ok = loadIqCalData(iq);
    ok &= detector.load();

    m_fi->setOutputFrequency(1e9);
    m_fi->setOutputPower(10.0);
    m_fi->sendScpi("POW:ATT:AUTO OFF", -1);
    setLatches(*m_fi, {{rf::ALC_RF_OFF_L, 1}, {rf::RF_PULSE_MOD_MUX, 1}});
    // Runs on every way out, after the last phase has returned, and before the search and the
    // detector declared above are destroyed.
    const Finally cleanUp{[this] {
        setLatches(*m_fi, {{rf::ALC_RF_OFF_L, 0}, {rf::RF_PULSE_MOD_MUX, 0}, {rf::ALC_SPEEDUP, 1}});
        m_fi->sendScpi("POW:ATT:AUTO ON", -1);
        advanceToShare(100.0);
    }};

    if (requiredMaxFrequency(maxHz)) {
        constexpr double kPointsPerPercentAt6Ghz = 60.0;
        // The check above comes before the division by maxHz. A maximum of 6 GHz gives 1/60
        // percent a point, and 3 GHz gives 1/30.
        CalTestUtils::setPercentCompleteInc(6e9 / maxHz / kPointsPerPercentAt6Ghz);
    } else {
        ok = false;
    }
    CalTestUtils::setPercentComplete(1.0);
    CalTestUtils::setPercentCompleteMax(6.0);

    // Holds `ok` by reference, so each phase sees the outcome of the one before. After a failure
    // the later phases are skipped, yet the progress still moves through their shares.
    const auto mayGoOn = [&] { return ok && !CalTestUtils::getAbortStatus(); };
    ok = mayGoOn() && measAbusSensitivity(detector);
    advanceToShare(55.0);
    ok = mayGoOn() && measRfFlatness(detector, iq, search);
    advanceToShare(60.0);
    ok = mayGoOn() && measBbFlatness(detector, search);
    advanceToShare(99.0);
    return mayGoOn() && measRfFineFlatness(detector, search);
}

bool CalRFFlatness::conclude(bool passed, const char* passedText, const char* failedText)
{
    // The instrument's errors are checked first, so that this happens even when `passed` is
    // already false.
    if (CalTestUtils::checkInstErrors() || CalTestUtils::getAbortStatus() || !passed) {
        logText(LOW, "\n%s\n", failedText);
        return false;
    }
    logText(MEDIUM, "REFRESHing the calibration arrays from RAM to FW.\n");
    const bool refreshed = writeSource("SERV:PROD:CAL:REFR");
    logText(LOW, "\n%s\n", passedText);
    return refreshed;
}

// ---- The IQ path ----------------------------------------------------------------------------------------------------

bool CalRFFlatness::loadIqCalData(IqCalData& iq)
{
    bool ok = iq.gridHz.readFrequencies();
    for (auto* array : {&iq.quadrature, &iq.gainImbalance, &iq.iOffset, &iq.qOffset, &iq.prelevelReference, &iq.vblo}) {
        ok &= array->readAlong(iq.gridHz);
    }
    return ok;
}

bool CalRFFlatness::setIqSystem(double hz, const IqCalData& iq)
{
    const auto minHz = askNumber("FREQ:CENT? MIN");
    const auto maxHz = askMaxFrequency();
    if (!minHz || !maxHz) {
        return false;
    }
    const double inRangeHz = CalTestUtils::clip(hz, *minHz, *maxHz);
    const IqCalData::Array& grid = iq.gridHz;
    const int i = CalTestUtils::findIndexLowerBound(grid.values(), inRangeHz);
    // Needs a grid that is not empty and arrays as long as it, as loadIqCalData reads them.
    // Between 1 GHz with 1000 and 2 GHz with 1200, 1.25 GHz gives 1050. At the last grid point
    // there is no right-hand neighbour, so its own value is used.
    const auto valueOf = [&](const IqCalData::Array& array) {
        return i + 1 < grid.size()
                   ? CalTestUtils::linearInterpolate(inRangeHz, grid[i], array[i], grid[i + 1], array[i + 1])
                   : array[grid.size() - 1];
    };

    setLatches(*m_fi, {{bb::PRE_LEVEL_REF_DAC, toInt(valueOf(iq.prelevelReference))},
                       {bb::VBLO_DAC, toInt(valueOf(iq.vblo))},
                       {bb::QUAD_DAC, toInt(valueOf(iq.quadrature))},
                       {bb::KEST_I_OFFSET_DAC, toInt(valueOf(iq.iOffset))},
                       {bb::KEST_Q_OFFSET_DAC, toInt(valueOf(iq.qOffset))}});
    // Q first takes over I's gain code, so the ratio sent next starts from equal codes and not
    // from an earlier imbalance.
    m_fi->setLatch(bb::IQ_Q_GAIN_DAC, m_fi->readLatch(bb::IQ_I_GAIN_DAC));
    return writeSource("DIAG:BBG:CAL:GAIN RATIO, %f", valueOf(iq.gainImbalance));
}

// ---- The carrier and the level loop ---------------------------------------------------------------------------------

void CalRFFlatness::preFreqChange()
{
    setLatches(*m_fi, {{rf::ALC_INT_GATE_HOLD, 0}, {rf::ALC_SPEEDUP, 0}});
}

void CalRFFlatness::postFreqChange()
{
    setLatches(*m_fi,
               {{rf::RF_PULSE_MOD_MUX, 1}, {rf::ALC_SPEEDUP, 1}, {rf::ALC_RF_OFF_L, 1}, {rf::ALC_INT_GATE_HOLD, 1}});
}

double CalRFFlatness::setCarrier(const LogDetector& detector, double hz, std::optional<double> levelStepDb)
{
    // The attenuator may follow the level only up to the mid-voltage power and is then held, so
    // the optional step falls on the level loop alone. With 4 dBm and a step of -5 dB, the output
    // is set to 4 dBm, the attenuator held, and the output set to -1 dBm. The result is still 4,
    // without the step.
    const double midVDbm = detector.midVPowerAt(hz);
    preFreqChange();
    m_fi->setOutputFrequency(hz);
    postFreqChange();
    m_fi->sendScpi("POW:ATT:AUTO ON", -1);
    m_fi->setOutputPower(midVDbm);
    m_fi->sendScpi("POW:ATT:AUTO OFF", -1);
    if (levelStepDb) {
        m_fi->setOutputPower(midVDbm + *levelStepDb);
    }
    return midVDbm;
}

bool CalRFFlatness::powerSearch(OffsetSearch& search)
{
    if (inAlcWorkingRange(search.makeMeas())) {
        return true;
    }
    m_fi->setLatch(rf::ALC_SPEEDUP, 0);
    // The result is kept in a variable so that ALC_SPEEDUP is raised again after a failed recovery
    // as well.
    const bool found = recoverAlcOffset(*m_fi, search, "CalRFFlatness::powerSearch") == AlcRecovery::Recovered;
    m_fi->setLatch(rf::ALC_SPEEDUP, 1);
    return found;
}

double CalRFFlatness::settledPowerDb(LogDetector& detector, double hz)
{
    // This reading is dropped; the value returned is taken 1.5 s after the detector was first read
    // at this frequency.
    detector.measPowerDb(hz);
    m_fi->delayMsec(1500);
    return detector.measPowerDb(hz);
}

// ---- The test tone --------------------------------------------------------------------------------------------------

bool CalRFFlatness::createDcIqArbFile()
{
    // Three tones as (phase, state), of which only the middle one is on.
    const bool accepted = writeSource(":RAD:ARB:GPL:TTAB %u,%f,%i,%f,%i,%f,%i,%f,%i", kDcToneTableKey, 5e6, 3, //
                                      45.0, 0, 45.0, 1, 45.0, 0);
    // An instrument error counts as failure even when the write itself was accepted.
    if (CalTestUtils::checkInstErrors()) {
        logError("CalRFFlatness::createDcIqArbFile", "ARB file creation failed and generated an error message.");
        return false;
    }
    return accepted;
}

bool CalRFFlatness::setToneOffset(double hz)
{
    return writeSource(":RAD:ARB:BAS:FREQ:OFFS:NLIM %f", hz);
}

bool CalRFFlatness::startDcTone()
{
    bool ok = createDcIqArbFile();
    // Going to 100 Hz first makes the final 0 a real change, even if the offset was 0 before.
    ok &= setToneOffset(100.0);
    ok &= setToneOffset(0.0);
    return ok;
}

bool CalRFFlatness::setChannelCorrection(bool on)
{
    return CalTestUtils::writeScpiSource(on ? "DM:INT:CHAN:CORR:STATE ON" : "DM:INT:CHAN:CORR:STATE OFF");
}
