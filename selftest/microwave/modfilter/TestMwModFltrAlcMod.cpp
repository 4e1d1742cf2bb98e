/*
 * Levels the multiplier's detector at 4 GHz, then measures the modulator current at a low and at a
 * high detector voltage, and finally the difference between them. The error left by the levelling
 * corrects both detector targets through correctionFactor. If the levelling fails, kFailedSearch
 * stands in for both currents and no further steering is tried.
 */
#include "selftest/microwave/modfilter/TestMwModFltrAlcMod.h"

#include "framework/measure/Abus_Meas.h"
#include "framework/measure/DacSearch.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/microwave/AlcDetectorSearch.h"
#include "selftest/microwave/MultiplierDetectors.h"
#include "selftest/microwave/MwLatchLists.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"

namespace {

constexpr MultiplierLevelling kLevelling{
    .opensModulatorOutput = true, .usesGainDac = false, .settlesAndLogsResult = false};

} // namespace

int TestMwModFltrAlcMod::run()
{
    const SavedLatches saved{kMwPathLatches};
    const MultiplierDetectors detectors{*m_fi};

    return runPasses(*this, [&](Pass& pass) {
        detectors.setDutFreq(4e9);
        const double error = detectors.set20MultDetLvl(kLevelsAt4Ghz, kLevelling);
        const bool levelled = error != kFailedSearch;
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, kMwReferenceCelsius);
        pass.progress(30);

        const auto currentAt = [&](int levelDac, double volts) {
            // The factor is computed even after a failed levelling, but the next line then
            // discards it. With a factor of 1.05 the targets -0.02 V and -1.2 V become -0.021 V
            // and -1.26 V.
            const double factor = MultiplierDetectors::correctionFactor(error, kCorrectionAt4Ghz);
            return levelled ? setAlcDetOut(levelDac, volts * factor) : kFailedSearch;
        };
        const double low = pass.record(3, "Modulator Current, Low Pwr", [&] { return currentAt(33500, -0.02); });
        pass.progress(60);
        // Without levelling the value is kFailedSearch, and a temperature term must not shift it.
        const double high = pass.record(4, "Modulator Current, High Pwr", levelled ? box.term(0.013) : 0.0,
                                        [&] { return currentAt(43500, -1.2); });
        pass.progress(90);
        // searchDifference is used because either current may be kFailedSearch.
        pass.record(5, "Modulator Current, Delta", [&] { return searchDifference(low, high); });
    });
}

/// Gives the modulator current at which the level detector reads the target, or kFailedSearch.
double TestMwModFltrAlcMod::setAlcDetOut(int levelDac, double targetVolts)
{
    constexpr int kMidScale = 2048;
    // The offset DAC is written with the same mid-scale code that the search takes as its start,
    // so the settling wait below already applies to the starting point.
    setLatches(*m_fi, {{mw::ALC_OPEN_LOOP_H, 1},
                       {mw::ALC_RF_OFF_L, 1},
                       {mw::ALC_MOD_OFFSET_DAC, kMidScale},
                       {mw::ALC_LVL_DAC, levelDac}});
    MultiplierDetectors{*m_fi}.detSettled();
    // The 1 mV tolerance is set by the low target: it is 5 % of 0.02 V, but under 0.1 % of 1.2 V.
    if (!steerAlcDetector(*m_fi, {.lower = 100,
                                  .upper = 4050,
                                  .start = kMidScale,
                                  .delayMsec = 750,
                                  .sampling = {Averages{200}, PeriodUsec{50}},
                                  .targetVolts = targetVolts,
                                  .toleranceVolts = 0.001})) {
        return kFailedSearch;
    }
    // Measured while the latches still hold the setting that the search found, so the current
    // belongs to the target voltage.
    const double milliamps =
        Abus_Meas{m_fi, mw_point::MOD_CURRENT, 0.0, 250, Averages{200}, PeriodUsec{100}}.makeMeas();
    logText(MEDIUM, "Measured MW: MOD_CURRENT is %f mA.\n", milliamps);
    return milliamps;
}
