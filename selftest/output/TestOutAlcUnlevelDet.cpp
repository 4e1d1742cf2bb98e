/*
 * Opens the loop, brings the integrator near 0 V and then moves the reference below and above that
 * level, recording the integrator's voltage and whether the unlevel flag agrees. At the start of
 * each pass, setUp picks the reference codes, and on later hardware the outcome of its bias search
 * also decides how the integrator is zeroed. Each flag record reads the state that the record
 * before it has left, so their order matters.
 */
#include "selftest/output/TestOutAlcUnlevelDet.h"

#include "framework/measure/DacSearch.h"
#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/output/OutputLatchList.h"
#include "selftest/output/OutputLoop.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

// lowCode and highCode lie equally far from levelCode: 1000 codes on the earlier hardware, 1200
// otherwise.
struct TestOutAlcUnlevelDet::Plan {
    int levelCode;
    int lowCode;
    int highCode;
    bool zeroByBias = false;
};

namespace {

constexpr ModulatorCodes kMidScale{.reference = 2048, .bias = 2048, .offset = 2048};

constexpr DacSearch kBiasSearch{
    .name = "MinimizeOffset Iteraton - RF: ALC_MOD_BIAS_DAC",
    .latch = rf::ALC_MOD_BIAS_DAC,
    .lower = 1700,
    .upper = 2648,
    .point = "RF: ALC_LOOP_INT",
    .delayMsec = 400,
    .target = -7.5,
    .tolerance = 0.5,
    .failureText = "Iteration failed or limited out.\n",
};

// Unlike kBiasSearch, this covers the DAC's whole range and tolerates only 5 mV, with a longer
// wait at each reading.
constexpr DacSearch kBiasNull{
    .name = "MinimizeOffset Iteraton - RF: ALC_MOD_BIAS_DAC",
    .latch = rf::ALC_MOD_BIAS_DAC,
    .lower = 0,
    .upper = 4095,
    .point = "RF: ALC_LOOP_INT",
    .delayMsec = 1000,
    .sampling = {Averages{2048}, PeriodUsec{20}},
    .tolerance = 0.005,
    .failureText =
        "Iteration failed....\n Setting RF: ALC_MOD_BIAS_DAC at 0 and returning -15 as the RF: ALC_LOOP_INT.\n",
    .parkCode = 0,
};

} // namespace

int TestOutAlcUnlevelDet::run()
{
    const SavedLatches saved{kOutputLatchList};

    return runPasses(*this, [&](Pass& pass) {
        const Plan plan = setUp();

        pass.record(0, "ALC Leveled Loop Int", [&] {
            logText(MEDIUM, "\nSetting RF: ALC_REF_DAC to %d.\n", plan.levelCode);
            m_fi->setLatch(rf::ALC_REF_DAC, plan.levelCode);
            m_fi->delayMsec(200);
            // Both values are dropped, as is the result of the zeroing. The record takes its own
            // reading of the integrator, so a zeroing that failed shows up there as a voltage.
            int code = 0;
            double volts = 0.0;
            if (plan.zeroByBias) {
                zeroLoopIntAlt(code, volts);
            } else {
                CalTestUtils::zeroLoopInt(code, volts);
            }
            return readPoint(*m_fi, "RF: ALC_LOOP_INT");
        });
        pass.progress(33);
        pass.record(1, "ALC Unlevel Det Leveled", [&] { return testUnlevelDet(false); });

        const auto integratorAt = [&](int referenceCode, int waitMsec) {
            logText(MEDIUM, "Setting RF: ALC_REF_DAC to %d.\n", referenceCode);
            m_fi->setLatch(rf::ALC_REF_DAC, referenceCode);
            m_fi->delayMsec(waitMsec);
            return readPoint(*m_fi, "RF: ALC_LOOP_INT");
        };
        pass.record(2, "ALC Low", [&] { return integratorAt(plan.lowCode, 200); });
        pass.record(3, "ALC Unlevel Det Low", [&] { return testUnlevelDet(true); });
        pass.progress(67);
        // This move is twice as long as the one to lowCode, for instance 1048 to 3048 after 2048
        // to 1048, and gets 250 ms instead of 200.
        pass.record(4, "ALC High", [&] { return integratorAt(plan.highCode, 250); });
        pass.progress(83);
        pass.record(5, "ALC Unlevel Det High", [&] { return testUnlevelDet(true); });
    });
}

TestOutAlcUnlevelDet::Plan TestOutAlcUnlevelDet::setUp()
{
    initOutputAt(*m_fi, 1e9);
    setLatches(*m_fi, {{rf::ALC_RF_OFF_L, 1}, {rf::ALC_OPEN_LOOP_H, 1}});
    if (CalTestUtils::getHwId("RF") <= 4) {
        setModulatorDacs(*m_fi, kMidScale);
        return {.levelCode = 2048, .lowCode = 1048, .highCode = 3048};
    }

    setModulatorDacs(*m_fi, {.reference = 2548, .bias = 2048, .offset = 2348});
    if (setModBias()) {
        return {.levelCode = 2548, .lowCode = 1348, .highCode = 3748};
    }

    // The failed search has moved the bias DAC, and the new plan is centred on 2048, so all three
    // DACs are set again.
    setModulatorDacs(*m_fi, kMidScale);
    logText(MEDIUM,
            "Last iteration failed.  Will use alternate iteration plan and setup to zero the ALC_LOOP_INT voltage.\n");
    return {.levelCode = 2048, .lowCode = 848, .highCode = 3248, .zeroByBias = true};
}

bool TestOutAlcUnlevelDet::setModBias()
{
    return searchDac(*m_fi, kBiasSearch, "\nMoving ALC_MOD_BIAS_DAC such that ALC_LOOP_INT is at %f V.",
                     kBiasSearch.target)
        .found;
}

bool TestOutAlcUnlevelDet::testUnlevelDet(bool expectUnleveled)
{
    constexpr uint32_t kUnlevelL = 0x02;
    const bool leveled = (m_fi->readLatch(rf::INT_CONDITION) & kUnlevelL) != 0;
    logText(MEDIUM, "ALC_UNLEVEL_L = %d\n", leveled ? 1 : 0);
    // The flag is active low, so a set bit means leveled. The result is true for a set bit when
    // leveled is expected, and for a clear bit when unleveled is.
    return leveled != expectUnleveled;
}

bool TestOutAlcUnlevelDet::zeroLoopIntAlt(int& code, double& volts)
{
    logText(MEDIUM, "Using alternate iteration test plan.\n");
    m_fi->setLatch(rf::ALC_SPEEDUP, 0);
    const auto outcome =
        searchDac(*m_fi, kBiasNull, "Moving RF: ALC_MOD_BIAS_DAC such that %s is at 0V\n", kBiasNull.point);
    // Read back before ALC_SPEEDUP changes, so that the check meets the same circuit state as the
    // search did. Only a successful search sets that latch to 1 again.
    const bool nulled = readBackNull(*m_fi, kBiasNull, outcome, code, volts);
    if (outcome) {
        m_fi->setLatch(rf::ALC_SPEEDUP, 1);
    }
    return nulled;
}
