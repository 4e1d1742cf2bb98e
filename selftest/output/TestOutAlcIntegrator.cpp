/*
 * Exercises the level loop's integrator in six steps: blanked, zeroed, driven by an offset step
 * each way, and held against such a step each way. The second step finds the offset code that
 * zeroes the integrator, and the last four start from it, so the order matters.
 */
#include "selftest/output/TestOutAlcIntegrator.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/output/OutputLatchList.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr const char* kIntegrator = "RF: ALC_LOOP_INT";

} // namespace

int TestOutAlcIntegrator::run()
{
    constexpr int kSlots = 6;
    // The same bias serves the zeroing and all the steps after it, since the zero code holds only
    // for the bias it was found with.
    const int bias = hasLaterOutputSection() ? 1500 : 2048;
    const SavedLatches saved{kOutputLatchList};

    return runPasses(*this, [&](Pass& pass) {
        CalTestUtils::setPercentComplete(0);
        initOutputAt(*m_fi, 1e9);

        pass.record(0, "ALC Blank", [&] {
            m_fi->setLatch(rf::ALC_BLANK_L, 0);
            m_fi->delayMsec(500);
            return readPoint(*m_fi, kIntegrator);
        });
        pass.progress(1, kSlots);

        // Stands outside the record because zeroLoopInt fills it in there and the later steps read
        // it.
        int zeroCode = 0;
        pass.record(1, "ALC Integrator Zeroed", [&] {
            setModLatches({.reference = 2048, .bias = bias, .offset = 2048});
            double volts = 0.0;
            CalTestUtils::zeroLoopInt(zeroCode, volts);
            return volts;
        });
        pass.progress(2, kSlots);

        // Goes back to the zero code before each measurement, which undoes the previous offset
        // step. It also releases the integrator, which alcIntHoldTest leaves held. Progress
        // follows the index: 2 reports 3 of 6.
        const auto recordFromZero = [&](int index, const char* name, Pass::Measure measure) {
            pass.record(index, name, [&] {
                setModLatches({.reference = 2048, .bias = bias, .offset = zeroCode});
                return measure();
            });
            pass.progress(index + 1, kSlots);
        };
        recordFromZero(2, "ALC Integrator Negative Error", [&] { return alcIntegratorTest(OffsetStep::Up); });
        recordFromZero(3, "ALC Integrator Positive Error", [&] { return alcIntegratorTest(OffsetStep::Down); });
        recordFromZero(4, "ALC Integrator Hold Low", [&] { return alcIntHoldTest(OffsetStep::Up); });
        recordFromZero(5, "ALC Integrator Hold High", [&] { return alcIntHoldTest(OffsetStep::Down); });
    });
}

void TestOutAlcIntegrator::setModLatches(const ModulatorCodes& codes)
{
    setModulatorDacs(*m_fi, codes);
    // Closes the loop, lifts the blanking left by the first record and lets the integrator run,
    // then waits for the detector.
    setLatches(*m_fi, {{rf::ALC_OPEN_LOOP_H, 0},
                       {rf::ALC_INT_GATE_HOLD, 1},
                       {rf::ALC_BLANK_L, 1},
                       {rf::ALC_RF_OFF_L, 1},
                       {rf::ALC_HOLD_MUX, 1}});
    detSettled(*m_fi);
}

double TestOutAlcIntegrator::alcIntegratorTest(OffsetStep direction)
{
    return integratorStepError(*m_fi, kIntegrator, direction, 4096, [&] { detSettled(*m_fi); });
}

double TestOutAlcIntegrator::alcIntHoldTest(OffsetStep direction)
{
    const double before = readIntegrator(*m_fi, kIntegrator);

    // The step of 300 is planned from the code now in the latch, which setModLatches has just set
    // to the zero code.
    const int64_t moved = planOffsetStep(m_fi->readLatch(rf::ALC_MOD_OFFSET_DAC), direction, 300);
    // The integrator is held as the level is disturbed, so what is measured 5 ms later is how far
    // it moves in spite of the hold.
    setLatches(*m_fi, {{rf::ALC_INT_GATE_HOLD, 0}, {rf::ALC_MOD_OFFSET_DAC, moved}});
    m_fi->delayMsec(5);
    return integratorChange(*m_fi, kIntegrator, before);
}
