/*
 * Drives the low-band modulator with the ALC loop open and records its current and voltage, first
 * at the ends of the DAC ranges at 100 MHz and 1 GHz, then for steps of single DACs around a
 * nominal setting. Temperature enters twice: scaledCode fits the nominal bias and offset codes to
 * the calculated PTAT voltage, and box.term supplies corrections for the readings. The voltage
 * records write no latches; they read the state that the current record just before them left, so
 * the order matters. The steps run at the frequency that recordRange set last.
 */
#include "selftest/microwave/level/TestMwAlcModulationLb.h"

#include "framework/support/Hardware.h"
#include "framework/support/Numbers.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/microwave/MwLatchLists.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/MwSettleWaits.h"
#include "selftest/microwave/level/MwLevelSteps.h"
#include "selftest/pattern/LevelLoopSteps.h"

namespace {

constexpr const char* kModulatorCurrent = "RF: ALC_MOD_I";
// Records are numbered 0 to 11 and the progress calls count in the same units, so an added record
// must raise this too.
constexpr int kRecordCount = 12;

double asReference(Pass::Measure measure)
{
    logText(MEDIUM, "\n\n***** Reference measurement for the conditions to follow *****\n");
    const double reading = measure();
    logText(MEDIUM, "**************************************************************\n");
    return reading;
}

/// The code that gives the voltage which `nominal` gives with a full scale of 9.5 V.
int64_t scaledCode(int nominal, const BoxTemperature& box)
{
    // If ptatVolts gives 9.0, a nominal 1000 becomes 1055.6 and a nominal 300 becomes 316.7 before
    // toInt: a smaller full scale needs a larger code.
    return toInt(nominal * 9.5 / ptatVolts(box.celsius()));
}

} // namespace

int TestMwAlcModulationLb::run()
{
    const SavedLatches saved{kMwAlcLatches};

    return runPasses(*this, [&](Pass& pass) {
        logText(MEDIUM, "\nMW ALC's -9VPTAT voltage = %f V.\n", CalTestUtils::getN9vPtat());
        const BoxTemperature box{BoxTemperature::readCelsius(*m_fi), kMwReferenceCelsius};
        // The measured rail goes to the log alone; the DAC codes follow the calculated value.
        logText(MEDIUM, "\nBox temp is %f C.  TORK's calculated PTAT voltage is %f V.\n", box.celsius(),
                ptatVolts(box.celsius()));
        CalTestUtils::setPercentComplete(0);

        recordRange(pass, box);
        recordSteps(pass, box);
    });
}

void TestMwAlcModulationLb::recordRange(Pass& pass, const BoxTemperature& box)
{
    // Least current means level and bias at 0 with offset at 4095; mostCurrent reverses all three.
    // The caller gives a fixed wait here because the band may just have changed.
    const auto leastCurrent = [&](double hz, int waitMsec) {
        initOutputAt(*m_fi, hz);
        setModLatches(0, 0, 4095);
        m_fi->delayMsec(waitMsec);
        return readModCurrent();
    };
    const auto mostCurrent = [&] { return settledModCurrent(65535, 4095, 0); };
    const auto voltage = [&] { return readModVoltage(); };

    pass.record(0, "ALC Mod Current HET Min", [&] { return leastCurrent(100e6, 500); });
    pass.record(1, "ALC Mod Voltage Min", box.term(-0.725), voltage);
    pass.record(2, "ALC Mod Current HET Max", box.term(7.32), mostCurrent);
    pass.record(3, "ALC Mod Voltage Max", box.term(0.719), voltage);
    pass.progress(4, kRecordCount);
    pass.record(4, "ALC Mod Current Low Band Min", [&] { return leastCurrent(1e9, 700); });
    pass.record(5, "ALC Mod Current Low Band Max", box.term(7.31), mostCurrent);
    pass.progress(6, kRecordCount);
}

void TestMwAlcModulationLb::recordSteps(Pass& pass, const BoxTemperature& box)
{
    const int64_t code = scaledCode(1000, box);
    const int64_t step = scaledCode(300, box);

    // The changes are taken from the nominal values as judged, with their temperature terms.
    const double nominalCurrent = pass.record(6, "ALC Mod Current Nominal", [&] {
        return asReference([&] { return settledModCurrent(34000, code, code); }) + box.term(0.154);
    });
    const double nominalVoltage = pass.record(
        7, "ALC Mod Voltage Nominal", [&] { return asReference([&] { return readModVoltage(); }) + box.term(0.025); });

    // This step and the two current steps after it start again from 34000, code, code and move one
    // setting: bias, then offset, then the level DAC to 39000. The changes therefore never add up.
    pass.record(8, "ALC Mod Bias Delta Current", box.term(0.115),
                [&] { return settledModCurrent(34000, code + step, code) - nominalCurrent; });
    pass.record(9, "ALC Mod Offset Delta Current", box.term(0.025),
                [&] { return settledModCurrent(34000, code, code + step) - nominalCurrent; });
    pass.progress(10, kRecordCount);
    pass.record(10, "ALC Reference Delta Current", box.term(0.058),
                [&] { return settledModCurrent(39000, code, code) - nominalCurrent; });
    pass.record(11, "ALC Reference Delta Mod V", box.term(0.11), [&] { return readModVoltage() - nominalVoltage; });
}

void TestMwAlcModulationLb::setModLatches(int levelDac, int64_t biasDac, int64_t offsetDac)
{
    // All six latches are written on each call, so none of them carries over from an earlier
    // record. The frequency is not among them and must be set beforehand.
    setLatches(*m_fi, {{rf::RF_PULSE_MOD_MUX, 0},
                       {mw::ALC_LVL_DAC, levelDac},
                       {mw::ALC_OPEN_LOOP_H, 1},
                       {mw::ALC_RF_OFF_L, 1},
                       {rf::ALC_MOD_BIAS_DAC, biasDac},
                       {rf::ALC_MOD_OFFSET_DAC, offsetDac}});
}

double TestMwAlcModulationLb::settledModCurrent(int levelDac, int64_t biasDac, int64_t offsetDac)
{
    setModLatches(levelDac, biasDac, offsetDac);
    ModISettled();
    return readModCurrent();
}

void TestMwAlcModulationLb::ModISettled()
{
    // Waits on the same point that readModCurrent reads next.
    waitUntilSettled(*m_fi, kMwLowBandCurrentWait, kModulatorCurrent);
}

double TestMwAlcModulationLb::readModCurrent()
{
    const double current = readModulator(*m_fi, kModulatorCurrent);
    logText(MEDIUM, "Measured RF: ALC_MOD_I is %f mA.\n", current);
    return current;
}

double TestMwAlcModulationLb::readModVoltage()
{
    const double volts = readModulator(*m_fi, "MW: LBMOD_LVL");
    logText(MEDIUM, "Measured MW: LBMOD_LVL is %f V.\n", volts);
    return volts;
}
