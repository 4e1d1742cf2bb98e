/*
 * With the ALC loop open, steers a detector to -1.2 V and follows the limiter's output and the
 * detector as the limit DAC and the detector selection change. Record 0 gives the limiter's output
 * with no detector selected, and recordNearLimit measures output changes against it. Latches carry
 * over between records: the 1 GHz part goes from a limit at the detector's level to a lower code,
 * to code 10 and to no detector, so its records cannot be reordered. recordHighBand sets up 2.5
 * GHz afresh and takes its own idle reading.
 */
#include "selftest/microwave/level/TestMwAlcPowerLimit.h"

#include "framework/measure/DacSearch.h"
#include "framework/support/Hardware.h"
#include "framework/support/Numbers.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/microwave/MwLatchLists.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/pattern/LevelLoopSteps.h"

namespace {

constexpr const char* kLimiter = "MW: POWER_LIMIT";

// The detector that the limiter watches.
constexpr int kNoDetector = 0;
constexpr int kLowBandDetector = 1;
constexpr int kHighBandDetector = 2;

// The start code and the detector point are added in setDetV; both starts in use, 40000 and 41000,
// lie inside these bounds. The failure text quotes parkCode, so the two must change together.
constexpr DacSearch kLevelSearch{
    .name = "MinimizeOffset Iteraton - MW: ALC_LVL_DAC",
    .latch = mw::ALC_LVL_DAC,
    .lower = 5000,
    .upper = 55000,
    .delayMsec = 800,
    .sampling = {Averages{1024}, PeriodUsec{50}},
    .target = -1.2,
    .tolerance = 0.01,
    .failureText = "Iteration failed....\nSetting MW: ALC_LVL_DAC at 10000 and returning -999 as Power Limit output.\n",
    .parkCode = 10000,
};

} // namespace

int TestMwAlcPowerLimit::run()
{
    const SavedLatches saved{kMwAlcLatches};
    CalTestUtils::setPercentComplete(0);

    return runPasses(*this, [&](Pass& pass) {
        openLoop(1e9, 1400);
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, kMwReferenceCelsius);

        const double idleOutput = pass.record(0, "PowerLimit High Out", box.term(0.14), [&] {
            setLatches(*m_fi, {{mw::POWER_LIMIT_DAC, 4095}, {mw::POWER_LIMIT_SEL, kNoDetector}});
            return setDetV(40000, mw_point::LOBx10);
        });
        pass.progress(10);
        recordNearLimit(pass, box, idleOutput);
        recordLowestLimit(pass, box);
        recordHighBand(pass, box);
    });
}

void TestMwAlcPowerLimit::recordNearLimit(Pass& pass, const BoxTemperature& box, double idleOutput)
{
    double level = 0.0;
    // These steps lie outside a record, so the pass is asked first; on an inactive one level stays
    // 0.0. The baseline is read with the detector selected but the limit DAC still at 4095 from
    // record 0, before the limit comes down.
    if (pass.active()) {
        m_fi->setLatch(mw::POWER_LIMIT_SEL, kLowBandDetector);
        detSettled(mw_point::LOBx10);
        m_fi->delayMsec(4000);
        level = readPoint(*m_fi, mw_point::LOBx10);
    }
    const auto levelChange = [&] { return readPoint(*m_fi, mw_point::LOBx10) - level; };

    // Either operand can be kFailedSearch, which a plain subtraction would turn into an
    // ordinary-looking number.
    pass.record(1, "PowerLimit @DetLvl Out Delta", [&] { return searchDifference(setPwrLimit(level), idleOutput); });
    pass.record(2, "PowerLimit @DetLvl, Det Delta", levelChange);
    pass.progress(33);

    int lowered = 0;
    if (pass.active()) {
        // setPwrLimit returns a voltage, so the code it chose is read back from the latch. A code
        // of 500 becomes 440 and 60 becomes 0, while 59 stays as it is rather than going negative.
        const int code = static_cast<int>(m_fi->readLatch(mw::POWER_LIMIT_DAC));
        lowered = code >= 60 ? code - 60 : code;
    }
    pass.record(3, "PowerLimit @DAC-60, Out Delta", box.term(-0.3), [&] {
        m_fi->setLatch(mw::POWER_LIMIT_DAC, lowered);
        detSettled(mw_point::LOBx10);
        logText(MEDIUM, "Power Limit DAC = %d.\n", lowered);
        return readPoint(*m_fi, kLimiter) - idleOutput;
    });
    pass.record(4, "PowerLimit @DAC-60, Det Delta", box.term(0.005), levelChange);
    pass.progress(55);
}

void TestMwAlcPowerLimit::recordLowestLimit(Pass& pass, const BoxTemperature& box)
{
    pass.record(5, "PowerLimit Low Out", box.term(-0.03), [&] {
        // The low-band detector is still selected from recordNearLimit, and record 6 reads that
        // detector in the state set here.
        m_fi->setLatch(mw::POWER_LIMIT_DAC, 10);
        detSettled(kLimiter);
        return readPoint(*m_fi, kLimiter);
    });
    pass.record(6, "PowerLimit Low, Det Out", box.term(0.005), [&] { return readPoint(*m_fi, mw_point::LOBx10); });
    pass.progress(77);

    pass.record(7, "PowerLimit Disable, Out", box.term(0.175), [&] {
        setLatches(*m_fi, {{mw::POWER_LIMIT_DAC, 15}, {mw::POWER_LIMIT_SEL, kNoDetector}});
        detSettled(mw_point::LOBx10);
        return readPoint(*m_fi, kLimiter);
    });
    pass.progress(88);
}

void TestMwAlcPowerLimit::recordHighBand(Pass& pass, const BoxTemperature& box)
{
    // The set-up below acts outside a record, so an inactive pass must leave before it touches the
    // hardware.
    if (!pass.active()) {
        return;
    }
    openLoop(2.5e9, 1700);
    // The limit is put low while steering runs with no detector selected. Selecting the high-band
    // detector afterwards is then the one change between the two readings.
    m_fi->setLatch(mw::POWER_LIMIT_DAC, 10);

    pass.record(8, "PowerLimit HB Disabled Delta", box.term(-0.224), [&] {
        m_fi->setLatch(mw::POWER_LIMIT_SEL, kNoDetector);
        const double idleOutput = setDetV(41000, mw_point::HIBx10);
        m_fi->setLatch(mw::POWER_LIMIT_SEL, kHighBandDetector);
        detSettled(kLimiter);
        return readPoint(*m_fi, kLimiter) - idleOutput;
    });
}

void TestMwAlcPowerLimit::openLoop(double hz, int biasDac)
{
    initOutputAt(*m_fi, hz);
    setLatches(*m_fi, {{rf::ALC_MOD_BIAS_DAC, biasDac}, {mw::ALC_OPEN_LOOP_H, 1}, {mw::ALC_RF_OFF_L, 1}});
}

double TestMwAlcPowerLimit::setDetV(int levelDac, const char* detPoint)
{
    // levelDac is also the start of the search, so the detector has settled at that code before
    // the search begins.
    setLatches(*m_fi, {{mw::ALC_LVL_DAC, levelDac}, {rf::ALC_MOD_OFFSET_DAC, 1600}});
    detSettled(detPoint);
    if (!searchDac(*m_fi, kLevelSearch.from(levelDac).at(detPoint), "Moving MW: ALC_LVL_DAC such that %s is at %f V.\n",
                   detPoint, kLevelSearch.target)) {
        return kFailedSearch;
    }
    m_fi->delayMsec(100);
    return readPoint(*m_fi, kLimiter);
}

double TestMwAlcPowerLimit::setPwrLimit(double detVolts)
{
    const double dacReference = readPoint(*m_fi, "MW: -10VF");
    // With a reference of -10 V and a detector at -1.2 V this is 1.175 / 10 * 0.5 * 2.87 * 4095,
    // or code 690. Reading the reference lets the code follow its actual value.
    const int code = toInt((-detVolts - 0.025) / -dacReference * 0.5 * 2.87 * 4095);
    // A detector near 0 V gives a negative code (about -14.7 at 0 V) and ends here, with the limit
    // DAC left at its previous code.
    if (code < 100 || code > 4000) {
        return kFailedSearch;
    }
    m_fi->setLatch(mw::POWER_LIMIT_DAC, code);
    detSettled(kLimiter);
    logText(MEDIUM, "Power Limit DAC = %d  at Detector level of %f V.\n", code, detVolts);
    return readPoint(*m_fi, kLimiter);
}

void TestMwAlcPowerLimit::detSettled(const char* point)
{
    waitUntilSettled(*m_fi, kPowerLimitWait, point);
}
