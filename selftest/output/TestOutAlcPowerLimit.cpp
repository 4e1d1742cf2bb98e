/*
 * Holds the detector near -0.65 V with the loop open, then lowers the clamp's DAC in stages,
 * recording the clamp's output and how far the detector moves. The records build on each other:
 * the first sets the reference, the second derives a clamp code from the detector's level, a later
 * one starts from that code, and the last reads what the lowest code has left behind. The output
 * latches are saved before the first pass begins.
 */
#include "selftest/output/TestOutAlcPowerLimit.h"

#include "framework/measure/DacSearch.h"
#include "framework/support/Hardware.h"
#include "framework/support/Numbers.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/output/OutputLatchList.h"
#include "selftest/output/OutputLoop.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/LoggedReading.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr const char* kDetector = "RF: ALC_DET";
constexpr const char* kClamp = "RF: ALC_POWER_CLAMP";

// The start code and the point are left open here; setDetV fills them in. A failed search parks
// the DAC at 1000, and the later records then run at that level.
constexpr DacSearch kReferenceSearch{
    .name = "MinimizeOffset Iteraton - RF: ALC_REF_DAC",
    .latch = rf::ALC_REF_DAC,
    .lower = 300,
    .upper = 3450,
    .delayMsec = 800,
    .sampling = {Averages{1024}, PeriodUsec{50}},
    .target = -0.65,
    .tolerance = 0.01,
    .failureText = "Iteration failed....\nSetting RF: ALC_REF_DAC at 1000 and returning -999 as Power Limit output.\n",
    .parkCode = 1000,
};

/// The code at which the clamp begins to act. The supply is the DAC's reference.
int limitCodeFor(double detVolts, double supplyVolts)
{
    constexpr double kThresholdVolts = 0.035;
    constexpr double kDivider = 79.0 / 49.0;
    // The detector's voltage is negative, so it is negated first. At -0.65 V and a 5 V supply,
    // 0.615 / 5 * 79 / 49 * 4095 gives about 812.
    return toInt((-detVolts - kThresholdVolts) / supplyVolts * kDivider * 4095);
}

} // namespace

int TestOutAlcPowerLimit::run()
{
    const SavedLatches saved{kOutputLatchList};
    CalTestUtils::setPercentComplete(0);

    return runPasses(*this, [&](Pass& pass) {
        initOutputAt(*m_fi, 1e9);
        m_fi->setLatch(rf::ALC_MOD_BIAS_DAC, 1100);
        openLoop(*m_fi);
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, 38.3);

        pass.record(0, "PowerLimit High Out", box.term(+0.233), [&] {
            m_fi->setLatch(rf::POWER_LIMIT_DAC, 4095);
            return setDetV(2580, kDetector);
        });
        pass.progress(14);

        // An inactive pass skips the settling and the 4 s wait. The level is taken once and is the
        // baseline of both detector deltas.
        const double detLevel = pass.active() ? steadyDetectorLevel() : 0.0;
        const auto detectorChange = [&] { return readAbus(kDetector) - detLevel; };
        pass.record(1, "PowerLimit @DetLvl Out", box.term(-0.123), [&] { return setPwrLimit(detLevel); });
        pass.record(2, "PowerLimit @DetLvl, Det Delta", detectorChange);
        pass.progress(43);

        // Worked out ahead of the record, not inside it, so that running the lambda again would
        // set the same code instead of going down another 100.
        const uint32_t dacLow = pass.active() ? loweredLimitCode() : 0;
        pass.record(3, "PowerLimit @DAC-100, Out", box.term(-0.105), [&] {
            m_fi->setLatch(rf::POWER_LIMIT_DAC, dacLow);
            detSettled(kDetector);
            logText(MEDIUM, "Power Limit DAC = %d.\n", static_cast<int>(dacLow));
            return readAbus(kClamp);
        });
        pass.record(4, "PowerLimit @DAC-100, DetDelta", detectorChange);
        pass.progress(71);

        pass.record(5, "PowerLimit Low Out", box.term(-0.041), [&] {
            m_fi->setLatch(rf::POWER_LIMIT_DAC, 40);
            detSettled(kClamp);
            return readAbus(kClamp);
        });
        pass.progress(86);
        // Sets nothing itself: it relies on the code 40 that the record above has left in the
        // limit DAC.
        pass.record(6, "PowerLimit Low, Det Out", [&] { return readAbus(kDetector); });
    });
}

double TestOutAlcPowerLimit::setDetV(int refCode, const char* point)
{
    setLatches(*m_fi, {{rf::ALC_REF_DAC, refCode}, {rf::ALC_MOD_OFFSET_DAC, 1300}});
    detSettled(point);
    if (!searchDac(*m_fi, kReferenceSearch.from(refCode).at(point), "Moving RF: ALC_REF_DAC such that %s is at %f V.\n",
                   point, kReferenceSearch.target)) {
        return kFailedSearch;
    }
    m_fi->delayMsec(100);
    return readAbus(kClamp);
}

// A code outside 100 to 4000 is refused before the write, so the latch keeps its former code. With
// a 5 V supply, that admits detector levels from about -0.11 V to -3.06 V.
double TestOutAlcPowerLimit::setPwrLimit(double detVolts)
{
    const int code = limitCodeFor(detVolts, readAbus("RF: +5VF"));
    if (code < 100 || code > 4000) {
        return kFailedSearch;
    }
    m_fi->setLatch(rf::POWER_LIMIT_DAC, code);
    detSettled(kClamp);
    logText(MEDIUM, "Power Limit DAC = %d  at Detector level of %f V.\n", code, detVolts);
    return readAbus(kClamp);
}

double TestOutAlcPowerLimit::steadyDetectorLevel()
{
    detSettled(kDetector);
    m_fi->delayMsec(4000);
    return readAbus(kDetector);
}

// Starts from the code now in the latch, so it has to run after setPwrLimit. 812 becomes 712; a
// code below 100 stays as it is, since the unsigned subtraction would wrap round.
uint32_t TestOutAlcPowerLimit::loweredLimitCode()
{
    constexpr uint32_t kStep = 100;
    const uint32_t current = m_fi->readLatch(rf::POWER_LIMIT_DAC);
    return current >= kStep ? current - kStep : current;
}

// The leading :: in the call is needed: without it, the name would find this member, which takes
// only a point.
double TestOutAlcPowerLimit::readAbus(const char* point)
{
    return ::readAbus(*m_fi, point, {.delayMsec = 5, .sampling = {Averages{300}, PeriodUsec{100}}});
}

void TestOutAlcPowerLimit::detSettled(const char* point)
{
    waitUntilSettled(*m_fi, kPowerLimitWait, point, [&] { return readAbus(point); });
}
