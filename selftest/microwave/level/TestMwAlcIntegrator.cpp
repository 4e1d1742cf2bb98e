/*
 * Takes the loop integrator through eleven records in three stages: open loop, closed loop, and
 * held. The stages share the latches and leave them set for one another, so their order is fixed:
 * the closed-loop stage undoes the blanking of the first, and the held stage starts from the loop
 * that the second has closed. Most closed-loop work first waits for the low-band detector to
 * settle, and the box temperature supplies the terms.
 */
#include "selftest/microwave/level/TestMwAlcIntegrator.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/microwave/MwLatchLists.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/MwSettleWaits.h"

namespace {

// Must match the highest index plus one, or the progress ends short of or beyond the full count:
// index 10 reports 11 of 11.
constexpr int kRecordCount = 11;

/// This test reports its progress after every record.
void record(Pass& pass, int index, const char* name, double term, Pass::Measure measure)
{
    pass.record(index, name, term, measure);
    pass.progress(index + 1, kRecordCount);
}

// For records without a temperature term, and for those whose measurement has already added it, as
// holdDrift does.
void record(Pass& pass, int index, const char* name, Pass::Measure measure)
{
    record(pass, index, name, 0.0, measure);
}

} // namespace

int TestMwAlcIntegrator::run()
{
    const SavedLatches saved{kMwAlcLatches};

    return runPasses(*this, [&](Pass& pass) {
        CalTestUtils::setPercentComplete(0);
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, kMwReferenceCelsius);
        initOutputAt(*m_fi, 1e9);

        recordOpenLoop(pass, box);
        recordClosedLoop(pass, box);
        recordHeld(pass, box);
    });
}

void TestMwAlcIntegrator::recordOpenLoop(Pass& pass, const BoxTemperature& box)
{
    setLatches(*m_fi,
               {{mw::ALC_OPEN_LOOP_H, 1}, {mw::ALC_RF_OFF_L, 1}, {mw::ALC_SPEEDUP_L, 0}, {mw::ALC_AM_ENABLE_L, 1}});
    record(pass, 0, "Integrator Railed", box.term(0.338), [&] {
        setLatches(*m_fi, {{rf::ALC_MOD_OFFSET_DAC, 4095}, {mw::ALC_LVL_DAC, 35000}});
        m_fi->delayMsec(500);
        return readPoint(*m_fi, mw_point::INT_OUT);
    });
    // The offset of 4095 and level of 35000 from the railed record are still set, so blanking has
    // to act on an integrator that is being driven.
    record(pass, 1, "Integrator Blank", box.term(-0.01), [&] {
        m_fi->setLatch(mw::ALC_BLANK_L, 0);
        m_fi->delayMsec(2000);
        return readPoint(*m_fi, mw_point::INT_OUT);
    });
}

void TestMwAlcIntegrator::recordClosedLoop(Pass& pass, const BoxTemperature& box)
{
    // This set-up stands outside the records, so it needs its own check that the pass is active.
    // It closes the loop and also ends the blanking left by record 1.
    if (pass.active()) {
        setLatches(*m_fi, {{mw::ALC_OPEN_LOOP_H, 0},
                           {mw::ALC_HOLD_L, 1},
                           {mw::ALC_HOLD_MUX, 1},
                           {rf::ALC_MOD_OFFSET_DAC, 2048},
                           {mw::ALC_LVL_DAC, 27000},
                           {mw::ALC_BLANK_L, 1}});
        detSettled();
    }
    record(pass, 2, "Integr Zeroed, Output", [] {
        int code = 0;
        double volts = 0.0;
        CalTestUtils::zeroLoopInt(code, volts);
        return volts;
    });
    // Taken in the state that zeroing left. The two voltages are added, so the result is near zero
    // when they are equal in size and opposite in sign.
    record(pass, 3, "Integr Zeroed, Det+Ref", [&] {
        const double detected = readPoint(*m_fi, mw_point::DET_LVL);
        return detected + readPoint(*m_fi, mw_point::ALC_REF);
    });
    record(pass, 4, "Integr Negative Error", box.term(-0.004), [&] { return alcIntegratorTest(OffsetStep::Up); });
    // The step before has just been taken back, so the loop must settle again before it is
    // disturbed the other way.
    record(pass, 5, "Integr Positive Error", box.term(0.004), [&] {
        detSettled();
        return alcIntegratorTest(OffsetStep::Down);
    });
}

void TestMwAlcIntegrator::recordHeld(Pass& pass, const BoxTemperature& box)
{
    record(pass, 6, "Integr Hold Low", [&] {
        detSettled();
        return alcIntHoldTest(OffsetStep::Up);
    });
    record(pass, 7, "Integr Hold High", [&] {
        detSettled();
        return alcIntHoldTest(OffsetStep::Down);
    });
    record(pass, 8, "Integr Hold Drift,SpupL,AMEnH", [&] {
        setLatches(*m_fi, {{mw::ALC_SPEEDUP_L, 0}, {mw::ALC_AM_ENABLE_L, 1}});
        return holdDrift(0.0);
    });
    // Hold must be released first, because holdDrift leaves it on and the loop could not settle to
    // a fresh start. Record 8 needs no such write, as alcIntHoldTest ends with the hold off.
    record(pass, 9, "Integr Hold Drift,SpupH,AMEnH", [&] {
        setLatches(*m_fi, {{mw::ALC_HOLD_L, 1}, {mw::ALC_SPEEDUP_L, 1}, {mw::ALC_AM_ENABLE_L, 1}});
        return holdDrift(box.term(0.008));
    });
    record(pass, 10, "Integr Hold Drift,SpupH,AMEnL", [&] {
        setLatches(*m_fi, {{mw::ALC_HOLD_L, 1}, {mw::ALC_SPEEDUP_L, 1}, {mw::ALC_AM_ENABLE_L, 0}});
        return holdDrift(box.term(0.006));
    });
}

double TestMwAlcIntegrator::alcIntegratorTest(OffsetStep direction)
{
    return integratorStepError(
        *m_fi, mw_point::INT_OUT, direction, 4095.0, [&] { detSettled(); }, AfterStep::GoBack);
}

double TestMwAlcIntegrator::alcIntHoldTest(OffsetStep direction)
{
    const int64_t present = m_fi->readLatch(rf::ALC_MOD_OFFSET_DAC);
    const int64_t moved = planOffsetStep(present, direction, 500);

    const double before = readIntegrator(*m_fi, mw_point::INT_OUT);
    // Hold is listed ahead of the offset, so that the integrator is already held when the error
    // appears.
    setLatches(*m_fi, {{mw::ALC_HOLD_L, 0}, {rf::ALC_MOD_OFFSET_DAC, moved}});
    m_fi->delayMsec(5);
    const double change = integratorChange(*m_fi, mw_point::INT_OUT, before);
    // The offset goes back before the hold is released; in the other order the loop would start to
    // correct the large step.
    setLatches(*m_fi, {{rf::ALC_MOD_OFFSET_DAC, present}, {mw::ALC_HOLD_L, 1}});
    return change;
}

double TestMwAlcIntegrator::holdDrift(double term)
{
    detSettled();
    const double before = readIntegrator(*m_fi, mw_point::INT_OUT);
    m_fi->setLatch(mw::ALC_HOLD_L, 0);
    m_fi->delayMsec(6000);
    // The term is added here and not in the record, so the logged figure includes it. A move from
    // 1.000 V to 1.010 V with a term of 0.002 gives 0.012.
    const double drift = readPoint(*m_fi, mw_point::INT_OUT) - before + term;
    logText(MEDIUM, "Integrator voltage changed by %f V.\n", drift);
    return drift;
}

void TestMwAlcIntegrator::detSettled()
{
    waitUntilSettled(*m_fi, kMwLowBandDetectorWait, mw_point::LOBx10);
}
