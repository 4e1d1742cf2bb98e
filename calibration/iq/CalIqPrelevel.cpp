#include "calibration/iq/CalIqPrelevel.h"

#include "calibration/CalArrayNames.h"
#include "calibration/iq/ModulatorFrequency.h"
#include "calibration/iq/NearTarget.h"
#include "framework/measure/Abus_Meas.h"
#include "framework/measure/Dac_Setting.h"
#include "framework/measure/MinimizeOffset_Iteration.h"
#include "framework/support/AskNumber.h"
#include "framework/support/CalArray.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

#include <cmath>

namespace {

constexpr const char* kWhere = "CalIqPrelevel::run";
constexpr int kMostPoints = 500;
constexpr double kLowestHz = 100e3;
constexpr double kMidScale = 32768.0;
constexpr double kFullScale = 65535.0;

// The one point at which the LO detector ties the curve to this board.
constexpr double kReferenceHz = 2e9;
constexpr double kReferenceLoVolts = 0.356;
constexpr double kGreatestDropVolts = 0.8;

constexpr double kCurveHz[] = {0.25e9, 0.5e9, 0.75e9, 1.0e9, 1.25e9, 1.5e9, 1.75e9, 2.0e9,
                               2.25e9, 2.5e9, 2.75e9, 3.0e9, 3.25e9, 3.5e9, 3.75e9, 4.0e9,
                               4.25e9, 4.5e9, 4.75e9, 5.0e9, 5.25e9, 5.5e9, 5.75e9, 6.0e9};
constexpr double kCurveVolts[] = {0.293218274, 0.50280449,  0.574225324, 0.595198868, 0.612480368, 0.612218208,
                                  0.62100248,  0.62637877,  0.610522292, 0.603858642, 0.584008386, 0.57189817,
                                  0.576933248, 0.563935548, 0.55419347,  0.541815238, 0.52383516,  0.49575862,
                                  0.464692994, 0.442697182, 0.429479782, 0.426733782, 0.409196032, 0.40374356};

/// How far a typical prelevel detector falls below its reading without RF at the proper level. Flat above 6 GHz.
double typicalDropVolts(double hz)
{
    return CalTestUtils::getCalArrayElementUsingIndex(hz, kCurveVolts, kCurveHz, true);
}

/// The reference DAC, and its searches against the two detectors.
class PrelevelLoop {
public:
    explicit PrelevelLoop(FirmwareInterface* fi);

    void measureWithoutRf();
    bool scaleCurve();
    /// Starts from the last code found.
    bool level(double hz);
    double code() const { return m_dac.getSetting(); }

private:
    Abus_Meas detector(const char* point) const { return {m_fi, point, 0.0, 50, Averages{32}, PeriodUsec{10}}; }
    MinimizeOffset_Iteration searchAgainst(Abus_Meas& meas, double volts);

    FirmwareInterface* m_fi;
    Dac_Setting m_dac{m_fi, bb::PRE_LEVEL_REF_DAC, kMidScale, 0.0, kFullScale, 1.0};
    Abus_Meas m_prelevelDetector = detector("BB: ABUS_PRE_LEVEL_DET");
    Abus_Meas m_loDetector = detector("BB: ABUS_LO_DET");
    MinimizeOffset_Iteration m_levelSearch = searchAgainst(m_prelevelDetector, 0.0);
    MinimizeOffset_Iteration m_referenceSearch = searchAgainst(m_loDetector, kReferenceLoVolts);
    double m_powerOffVolts = 0.0;
    double m_curveScale = 0.0;
};

/// A detector keeps its last reading, and a search takes that for its first unless it is 0.
PrelevelLoop::PrelevelLoop(FirmwareInterface* fi) : m_fi{fi}
{
    m_dac.applySetting(kMidScale);
    m_prelevelDetector.makeMeas();
    m_loDetector.makeMeas();
}

void PrelevelLoop::measureWithoutRf()
{
    constexpr uint32_t kNoPath = 41;
    m_fi->setLatch(rf::SYNTH_FILTER, kNoPath);
    m_dac.applySetting(kFullScale);
    m_powerOffVolts = m_prelevelDetector.makeMeas();
    logText(HIGH, "\n%-20s%14.6g\n", "powerOffMeas: ", m_powerOffVolts);
    m_fi->setLatch(rf::SYNTH_FILTER, 1);
    m_dac.applySetting(kMidScale);
}

bool PrelevelLoop::scaleCurve()
{
    m_fi->setOutputFrequency(kReferenceHz);
    int passes = 0;
    int errorFlag = 0;
    const bool found = CalTestUtils::minimizeOffset(m_referenceSearch, passes, errorFlag) &&
                       endedNearTarget(m_referenceSearch, kWhere);
    const double dropVolts = m_powerOffVolts - m_prelevelDetector.makeMeas();
    m_curveScale = CalTestUtils::clip(dropVolts, 0.0, kGreatestDropVolts) / typicalDropVolts(kReferenceHz);
    if (!std::isfinite(dropVolts)) {
        logError(kWhere, "The prelevel detector's reading is not a number.\n");
        return false;
    }
    return found;
}

bool PrelevelLoop::level(double hz)
{
    logText(HIGH, "\n\n%-20s%12.11g\n", "Frequency: ", hz);
    m_fi->setOutputFrequency(hz);
    m_levelSearch.setDesiredMeas(m_powerOffVolts - m_curveScale * typicalDropVolts(modulatorHz(hz)));
    return searchAfresh(m_levelSearch) && endedNearTarget(m_levelSearch, kWhere);
}

MinimizeOffset_Iteration PrelevelLoop::searchAgainst(Abus_Meas& meas, double volts)
{
    return {m_fi,
            "MinimizeOffset Iteration - BB: PRE_LEVEL_REF_DAC",
            &m_dac,
            &meas,
            {.initialSetting = kMidScale, .desiredMeas = volts, .tolerance = 0.001}};
}

} // namespace

CalIqPrelevel::CalIqPrelevel(FirmwareInterface* fi) : Routine{fi, 703, "IQ Prelevel Calibration"} {}

int CalIqPrelevel::run()
{
    const double maxHz = CalTestUtils::getDutMaxFreq();
    CalTestUtils::calTestBegin(getCalTestParameters(), true);
    m_fi->setOutputFrequency(kLowestHz);
    m_fi->setOutputPower(0.0);
    m_fi->setRfOutput(1);
    CalTestUtils::checkInstErrors();

    const bool ok = requiredMaxFrequency(maxHz) && calibrate(maxHz);
    CalTestUtils::setPercentComplete(100.0);
    CalTestUtils::calTestEnd(getCalTestParameters(), ok, true, true, true);
    return 1;
}

bool CalIqPrelevel::calibrate(double maxHz)
{
    CalArray<kMostPoints> grid{bb_array::RF_FREQ_INDEX};
    CalArray<kMostPoints> codes{bb_array::IQ_PRELEVEL_REF};
    if (!grid.readFrequencies() || !codes.setSize(grid.size())) {
        return false;
    }
    CalTestUtils::setPercentComplete(2.0);

    PrelevelLoop loop{m_fi};
    loop.measureWithoutRf();
    bool ok = CalTestUtils::iqDcBiasSetup(true, 99.99);
    ok &= loop.scaleCurve();

    bool aborted = CalTestUtils::setPercentComplete(4.0);
    CalTestUtils::setPercentCompleteInc(95.0 / grid.size());
    for (int i = 0; i < grid.size() && !aborted; ++i) {
        if (CalTestUtils::checkLimits(grid[i], kLowestHz, maxHz)) {
            ok &= loop.level(grid[i]);
            codes[i] = loop.code();
        }
        aborted = CalTestUtils::incPercentComplete();
    }
    CalTestUtils::iqDcBiasCleanup(true);
    return ok && !aborted && codes.write();
}
