/*
 * Checks the high-band modulator at 4 GHz by its current, its level voltage and, once, the
 * detector output. The records cover the extremes of the drive, the switches that cut it off,
 * single steps of three DACs, and the eight gain settings. Several records read the state that an
 * earlier one left, so the four stages must keep their order. The DAC and gain stages first steer
 * the current to a reference and then report changes from it.
 */
#include "selftest/microwave/level/TestMwAlcModulationHb.h"

#include "framework/measure/DacSearch.h"
#include "framework/support/Hardware.h"
#include "framework/support/Numbers.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/microwave/AlcDetectorSearch.h"
#include "selftest/microwave/MwLatchLists.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/MwSettleWaits.h"
#include "selftest/microwave/level/MwLevelSteps.h"

namespace {

constexpr const char* kModulatorLevel = "MW: MOD_LVL";

/// One less than there are records, so the last report is beyond 100 % and is clipped.
constexpr int kProgressSlots = 17;

constexpr AlcDetectorSearch kDetectorSearch{
    .lower = 100,
    .delayMsec = 750,
    .sampling = {Averages{500}, PeriodUsec{100}},
    .targetVolts = -0.75,
    .toleranceVolts = 0.01,
};

// The target is missing on purpose, since the two users ask for different currents, 0.6 and 2.0,
// through to(). The failure text names the park code, so change the two together.
constexpr DacSearch kCurrentSearch{
    .name = "MinimizeOffset Iteraton - MW: ALC_MOD_OFFSET_DAC",
    .latch = mw::ALC_MOD_OFFSET_DAC,
    .lower = 50,
    .upper = 4095,
    .point = mw_point::MOD_CURRENT,
    .delayMsec = 500,
    .sampling = {Averages{500}, PeriodUsec{100}},
    .tolerance = 0.01,
    .failureText = "Iteration failed....\nSetting MW: ALC_MOD_OFFSET_DAC at 4095.\n",
    .parkCode = 4095,
};

struct GainStep {
    int index;
    int gain;
    const char* name;
    double coefficient;
};

constexpr GainStep kGainSteps[] = {
    {10, 1, "ALC Mod Gain =1 Delta I", -0.0022},  {11, 2, "ALC Mod Gain =2 Delta I", -0.005},
    {12, 4, "ALC Mod Gain =4 Delta I", -0.009},   {13, 8, "ALC Mod Gain =8 Delta I", -0.018},
    {14, 16, "ALC Mod Gain =16 Delta I", -0.032}, {15, 32, "ALC Mod Gain =32 Delta I", -0.052},
    {16, 64, "ALC Mod Gain =64 Delta I", -0.069}, {17, 128, "ALC Mod Gain =128 Delta I", -0.06},
};

} // namespace

int TestMwAlcModulationHb::run()
{
    const SavedLatches saved{kMwModulatorLatches};
    // Done once before the passes, not in each one. Later steps that switch these latches must
    // therefore put them back for the next pass, as currentWith and the detector record do.
    initOutputAt(*m_fi, 4e9);
    setLatches(*m_fi, {{rf::RF_PULSE_MOD_MUX, 0}, {mw::ALC_OPEN_LOOP_H, 1}, {mw::ALC_RF_OFF_L, 1}});

    return runPasses(*this, [&](Pass& pass) {
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, kMwReferenceCelsius);
        CalTestUtils::setPercentComplete(0);

        recordRange(pass, box);
        recordSwitches(pass, box);
        pass.progress(7, kProgressSlots);
        recordDacSteps(pass, box);
        pass.progress(10, kProgressSlots);
        recordGainSteps(pass, box);
    });
}

void TestMwAlcModulationHb::recordRange(Pass& pass, const BoxTemperature& box)
{
    pass.record(0, "ALC Mod I HB Min", [&] {
        setModLatches(65535, 255, 0, 0);
        m_fi->delayMsec(300);
        return readModCurrent();
    });
    // Writes no latch: it reads the level in the state that the minimum-current record has just
    // set. Record 3 relies on record 2 in the same way.
    pass.record(1, "ALC Mod Level HB Min", box.term(0.2), [&] { return readPoint(*m_fi, kModulatorLevel); });
    pass.record(2, "ALC Mod I HB Max", box.term(1.88), [&] {
        setModLatches(0, 0, 4095, 4095);
        return settledModCurrent();
    });
    pass.progress(3, kProgressSlots);
    pass.record(3, "ALC Mod Level HB Max", box.term(0.49), [&] { return readPoint(*m_fi, kModulatorLevel); });
}

void TestMwAlcModulationHb::recordSwitches(Pass& pass, const BoxTemperature& box)
{
    // Switches one latch, reads the current and switches it back. It restores the opposite of
    // `value` and not a saved state, so the latch must stand at !value beforehand: ALC_RF_OFF_L is
    // 1 from run(), is set to 0 here and returns to 1. The drive is still at the maximum from
    // record 2, which gives the switch a current to cut.
    const auto currentWith = [&](const char* latch, bool value, int waitMsec) {
        m_fi->setLatch(latch, value);
        m_fi->delayMsec(waitMsec);
        const double current = readModCurrent();
        m_fi->setLatch(latch, !value);
        return current;
    };
    pass.record(4, "ALC Mod I RF Off", box.term(2.42), [&] { return currentWith(mw::ALC_RF_OFF_L, false, 100); });
    pass.record(5, "ALC Mod I HB Out Open", [&] { return currentWith(mw::MOD_OUT_OPEN_H, true, 300); });

    pass.record(6, "ALC Mod Out Off DetV", [&] {
        setModLatches(35000, 90, 2048, 1800);
        // The detector needs RF to read, so the pulse modulator is opened for this record alone.
        m_fi->setLatch(rf::RF_PULSE_MOD_MUX, 1);
        double volts = kFailedSearch;
        // The output is switched off only after the detector has been shown to respond; otherwise
        // a low reading could simply mean that there was no signal. If the search fails,
        // kFailedSearch is recorded.
        if (setDetOutput()) {
            m_fi->setLatch(mw::MOD_OUT_OFF_L, 0);
            m_fi->delayMsec(500);
            volts = readPoint(*m_fi, mw_point::HIBx10);
            m_fi->setLatch(mw::MOD_OUT_OFF_L, 1);
        }
        // Outside the condition, so that the modulator is shut again whether or not the search
        // succeeded.
        m_fi->setLatch(rf::RF_PULSE_MOD_MUX, 0);
        return volts;
    });
}

void TestMwAlcModulationHb::recordDacSteps(Pass& pass, const BoxTemperature& box)
{
    constexpr int kLevel = 11000;
    constexpr int kLevelStep = 10000;
    constexpr int kGain = 48;
    constexpr int kOffsetStep = 250;
    // The reference is measured outside the records, so an inactive pass must leave before it
    // touches the hardware.
    if (!pass.active()) {
        return;
    }

    const double ptat = CalTestUtils::getN9vPtat();
    logText(MEDIUM, "\nMW ALC's -9VPTAT voltage = %f V.\n", ptat);
    // The linearity codes follow the measured rail in proportion: at -9.6 V they are 1300 and 600,
    // so record 8 compares 1900 with 1300, and a rail 5 % smaller makes both about 5 % smaller.
    const int64_t refLin = toInt(ptat / -9.6 * 1300);
    const int64_t linStep = toInt(ptat / -9.6 * 600);

    logText(MEDIUM, "\n\n***** Reference measurement for the conditions to follow *****\n");
    setModLatches(kLevel, kGain, 1950, refLin);
    const double reference = setModCurrent(0.6);
    // setModCurrent returns a current, so the code that the search settled on has to be read from
    // the latch.
    const int64_t found = m_fi->readLatch(mw::ALC_MOD_OFFSET_DAC);
    const int64_t baseOffset = found + kOffsetStep < 4096 ? found : found - kOffsetStep;
    logText(MEDIUM, "**************************************************************\n");

    // Writes all four latches each time, so nothing of one record's step is left for the next. One
    // DAC differs from the base in each record; for the level DAC that is 21000 against 11000.
    const auto changeAt = [&](int levelDac, int64_t offsetDac, int64_t linDac) {
        setModLatches(levelDac, kGain, offsetDac, linDac);
        return settledModCurrent() - reference;
    };
    pass.record(7, "ALC Mod Offset DAC Delta I", box.term(0.061),
                [&] { return changeAt(kLevel, baseOffset + kOffsetStep, refLin); });
    pass.record(8, "ALC Mod Lin DAC Delta I", box.term(0.014),
                [&] { return changeAt(kLevel, baseOffset, refLin + linStep); });
    pass.record(9, "ALC Mod Ref DAC Delta I", box.term(0.012),
                [&] { return changeAt(kLevel + kLevelStep, baseOffset, refLin); });
}

void TestMwAlcModulationHb::recordGainSteps(Pass& pass, const BoxTemperature& box)
{
    // Declared outside the condition because the records below use it; it stays zero in an
    // inactive pass.
    double reference = 0.0;
    if (pass.active()) {
        logText(MEDIUM, "\n\n***** Mod Gain(0) Reference measurement for the conditions to follow *****\n");
        // The reference is taken at gain 0, and the search moves the offset DAC until the current
        // is near 2.0.
        setModLatches(5000, 0, 2250, 1300);
        reference = setModCurrent(2.0);
        logText(MEDIUM, "**************************************************************\n");
    }

    for (const GainStep& step : kGainSteps) {
        pass.record(step.index, step.name, box.term(step.coefficient), [&] {
            // Only the gain is written, so the offset found at gain 0 stays in place and the
            // change in current is due to the gain.
            m_fi->setLatch(mw::ALC_MODGAIN, step.gain);
            return settledModCurrent() - reference;
        });
        // Progress is reported halfway through and at the end: index 13 gives 14 of 17, about 82
        // %.
        if (step.index == 13 || step.index == 17) {
            pass.progress(step.index + 1, kProgressSlots);
        }
    }
}

void TestMwAlcModulationHb::setModLatches(int levelDac, int modGain, int64_t offsetDac, int64_t linDac)
{
    setLatches(*m_fi, {{mw::ALC_LVL_DAC, levelDac},
                       {mw::ALC_MODGAIN, modGain},
                       {mw::ALC_MOD_OFFSET_DAC, offsetDac},
                       {mw::ALC_MOD_LIN_DAC, linDac}});
}

double TestMwAlcModulationHb::readModCurrent()
{
    const double current = readModulator(*m_fi, mw_point::MOD_CURRENT);
    logText(MEDIUM, "Measured MW: MOD_CURRENT is %f mA.\n", current);
    return current;
}

// For readings after a large change of drive, where the current needs longer than a fixed short
// delay can be relied on to cover.
double TestMwAlcModulationHb::settledModCurrent()
{
    ModISettled();
    return readModCurrent();
}

void TestMwAlcModulationHb::ModISettled()
{
    waitUntilSettled(*m_fi, kMwHighBandCurrentWait, mw_point::MOD_CURRENT);
}

bool TestMwAlcModulationHb::setDetOutput()
{
    // The attenuators are set and given 600 ms before the search, because a level still moving
    // under it would mislead its readings.
    setLatches(*m_fi, {{mw::MULT20_ATTEN1, 52}, {mw::MULT20_ATTEN2, 57}});
    m_fi->delayMsec(600);
    if (!steerAlcDetector(*m_fi, kDetectorSearch)) {
        return false;
    }
    m_fi->delayMsec(250);
    return true;
}

double TestMwAlcModulationHb::setModCurrent(double targetCurrent)
{
    // The caller has just rewritten the modulator latches, so let the current come to rest before
    // the search judges it.
    ModISettled();
    if (!searchDac(*m_fi, kCurrentSearch.to(targetCurrent),
                   "Moving MW: ALC_MOD_OFFSET_DAC such that MW: MOD_CURRENT is at %f ma.\n", targetCurrent)) {
        return kFailedSearch;
    }
    m_fi->delayMsec(250);
    // Returns a fresh reading instead of the target, so that the search's remaining error does not
    // enter the differences: if 0.6 was asked for and 0.605 is read, changes count from 0.605.
    return readModCurrent();
}
