/*
 * Measures the level modulator's current with the loop open, where the DAC codes alone set it.
 * Each band is read with the least and the most RF. Then a reference current is taken at 1 GHz,
 * and each of the three DACs in turn is raised by 100 codes to see how far the current moves from
 * it. The reference has to be measured before the steps, and the output stays as it was set up for
 * it.
 */
#include "selftest/output/TestOutAlcModulation.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/output/OutputLatchList.h"
#include "selftest/pattern/SavedState.h"

// The least-RF limits are common to all boards, but the most-RF limits have an index for the
// earlier boards and one for the later.
struct TestOutAlcModulation::Band {
    double hz;
    int minIndex;
    const char* minName;
    int earlierMaxIndex;
    int laterMaxIndex;
    const char* maxName;
};

namespace {

constexpr ModulatorCodes kMostRf{.reference = 4095, .bias = 4095, .offset = 0};
constexpr ModulatorCodes kReferenceCodes{.reference = 2048, .bias = 500, .offset = 500};

/// One DAC 100 codes above kReferenceCodes.
struct DacStep {
    int index;
    const char* name;
    ModulatorCodes codes;
    double coefficient;
};

// Each row differs from kReferenceCodes in one DAC: the first has a bias of 600 against 500. Only
// the offset has a negative coefficient, as more offset gives less RF.
constexpr DacStep kDacSteps[] = {
    {12, "ALC Mod Bias Delta", {.reference = 2048, .bias = 600, .offset = 500}, +0.04},
    {13, "ALC Mod Offset Delta", {.reference = 2048, .bias = 500, .offset = 600}, -0.08},
    {14, "ALC Reference Delta", {.reference = 2148, .bias = 500, .offset = 500}, +0.125},
};

} // namespace

int TestOutAlcModulation::run()
{
    static constexpr Band kHet{.hz = 100e6,
                               .minIndex = 0,
                               .minName = "ALC Mod Current HET min",
                               .earlierMaxIndex = 1,
                               .laterMaxIndex = 9,
                               .maxName = "ALC Mod Current HET max"};
    static constexpr Band kLowBand{.hz = 1e9,
                                   .minIndex = 2,
                                   .minName = "ALC Mod Current Low Band min",
                                   .earlierMaxIndex = 3,
                                   .laterMaxIndex = 10,
                                   .maxName = "ALC Mod Current Low Band max"};
    static constexpr Band kHighBand{.hz = 5e9,
                                    .minIndex = 4,
                                    .minName = "ALC Mod Current High Band min",
                                    .earlierMaxIndex = 5,
                                    .laterMaxIndex = 11,
                                    .maxName = "ALC Mod Current High Band max"};

    const SavedLatches saved{kOutputLatchList};

    return runPasses(*this, [&](Pass& pass) {
        const bool highBand = hasHighBand();
        const auto box = BoxTemperature::measure(*m_fi, kOutputReferenceCelsius);

        recordBand(pass, box, kHet);
        pass.progress(22);
        recordBand(pass, box, kLowBand);
        pass.progress(44);
        if (highBand) {
            recordBand(pass, box, kHighBand);
        }
        pass.progress(67);

        // Taken outside any record, so it has to ask for itself whether the pass is active.
        // Otherwise the output would be set up and measured for nothing.
        const double reference = pass.active() ? measureReferenceCurrent() : 0.0;
        for (const DacStep& step : kDacSteps) {
            pass.record(step.index, step.name, box.term(step.coefficient), [&] {
                // All three codes are written each time, which also takes back the step before. A
                // reference of 20.0 mA and a reading of 21.5 mA would give +1.5.
                setModLatches(step.codes);
                return readModCurrent() - reference;
            });
        }
        pass.progress(89);
    });
}

void TestOutAlcModulation::recordBand(Pass& pass, const BoxTemperature& box, const Band& band)
{
    // Only this record sets the band's frequency. The one with the most RF relies on it, so the
    // two must stay in this order.
    pass.record(band.minIndex, band.minName, [&] {
        initOutputAt(*m_fi, band.hz);
        setModLatches(kLeastRf);
        return readModCurrent();
    });

    const bool earlier = CalTestUtils::getHwId("RF") <= 4;
    // In the low band a board with id 4 is judged by index 3 with a temperature term, and one with
    // id 5 by index 10 without.
    pass.record(earlier ? band.earlierMaxIndex : band.laterMaxIndex, band.maxName, earlier ? box.term(+5.0) : 0.0, [&] {
        setModLatches(kMostRf);
        return readModCurrent();
    });
}

double TestOutAlcModulation::measureReferenceCurrent()
{
    logText(MEDIUM, "\n\n***** Reference measurement for the conditions to follow *****\n");
    initOutputAt(*m_fi, 1e9);
    setModLatches(kReferenceCodes);
    // Comes on top of the 750 ms in readModCurrent, so the reference settles for 1250 ms in all.
    m_fi->delayMsec(500);
    const double current = readModCurrent();
    logText(MEDIUM, "**************************************************************\n");
    return current;
}

// Also switches the pulse modulator to pass the RF, since with the RF shut off there the current
// would not be taken under the conditions meant.
void TestOutAlcModulation::setModLatches(const ModulatorCodes& codes)
{
    m_fi->setLatch(rf::RF_PULSE_MOD_MUX, 0);
    setModulatorDacs(*m_fi, codes);
    openLoop(*m_fi);
}

// Waits 750 ms before reading, so callers can read straight after changing the codes.
double TestOutAlcModulation::readModCurrent()
{
    m_fi->delayMsec(750);
    const double current = readPoint(*m_fi, "RF: ALC_MOD_I");
    logText(MEDIUM, "Measured ALC_MOD_I is %f mA.\n", current);
    return current;
}
