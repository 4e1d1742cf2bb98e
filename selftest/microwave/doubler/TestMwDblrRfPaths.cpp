/*
 * Measures how the 40 GHz doubler and its filters pass a signal, by holding the modulator drive
 * constant and comparing high-band detector readings. A first step at 20.01 GHz finds the drive
 * that brings the detector to -1 V. The second bypasses the doubler at half that frequency to get
 * its conversion loss, and the last sweeps the filters from 23 to 40 GHz. The detector voltage and
 * DAC code found first are shared by the later steps, and the bypass also relies on the multiplier
 * settings the first step left in the latches.
 */
#include "selftest/microwave/doubler/TestMwDblrRfPaths.h"

#include "framework/measure/DacSearch.h"
#include "selftest/microwave/FilterSweep.h"
#include "selftest/microwave/MwLatchLists.h"
#include "selftest/microwave/MwPoints.h"

namespace {

// One code for the reference, the bypass and the sweep, since their readings can be compared only
// at equal drive.
constexpr int kLevelDac = 38000;
constexpr MultiplierLevels kReferenceLevels{0.74175, -2.374425, 54, 34, 1300};
constexpr AlcDetectorTarget kReferenceTarget{.dacName = mw::ALC_MOD_OFFSET_DAC, .volts = -1.0, .delayMsec = 800};

// clang-format off
constexpr FilterPoint kPoints[] = {
    {.hz = 23e9, .levels = {0.633488, -2.598756, 57, 36, 1300}, .correction = -0.29,
     .level = {2, "Filter Mid 23.0 GHz", 0.1},
     .delta = {3, "Filter 20.01-23 GHz Delta"}, .midBand = true, .percent = 30},
    {.hz = 25.59e9, .levels = {0.61411, -2.69584, 44, 37, 1700}, .correction = -0.29,
     .level = {4, "Filter Edge 25.59 GHz", {0.29, 0.22}},
     .delta = {5, "Filter 25.59-23 GHz Delta", {0.29, 0.13}}},
    {.hz = 25.6e9, .levels = {0.61145, -2.70207, 44, 33, 1300}, .correction = -0.29,
     .level = {6, "Filter Edge 25.6 GHz", {0.39, 0.324}},
     .delta = {7, "Filter 25.6-25.59 GHz Delta", 0.099}, .percent = 50},
    {.hz = 29e9, .levels = {0.60615, -3.353625, 48, 34, 1400}, .correction = -0.29,
     .level = {8, "Filter Mid 29.0 GHz", {0.215, 0.185}},
     .delta = {9, "Filter 25.6-29 GHz Delta", 0.149}, .midBand = true},
    {.hz = 31.99e9, .levels = {0.564675, -3.372825, 45, 39, 1700}, .correction = -0.29,
     .level = {10, "Filter Edge 31.99 GHz", {0.074, 0.04}},
     .delta = {11, "Filter 31.99-29 GHz Delta", -0.178}, .percent = 70},
    {.hz = 32e9, .levels = {0.564675, -3.372825, 45, 42, 1900}, .correction = -0.29,
     .level = {12, "Filter Edge 32.0 GHz", {0.22, 0.132}},
     .delta = {13, "Filter 32-31.99 GHz Delta", {0.139, 0.114}}},
    {.hz = 36e9, .levels = {0.579733, -3.462767, 50, 43, 1300}, .correction = -0.35,
     .level = {14, "Filter Mid 36.0 GHz", {0.106, 0.07}},
     .delta = {15, "Filter 32-36 GHz Delta", {0.082, 0.033}}, .midBand = true, .percent = 90},
    {.hz = 40e9, .levels = {0.472241, -4.040113, 49, 47, 2200}, .correction = -0.35,
     .level = {{16, 19}, "Filter Edge 40.0 GHz", {0.03, 0.0}},
     .delta = {{17, 20}, "Filter 40-36 GHz Delta", {-0.11, -0.043}}},
};
// clang-format on

/// Finds the modulator drive at the doubler's lowest frequency. Gives the record's value.
double measureReference(FirmwareInterface& fi, const BoxTemperature& box, FilterReference& reference)
{
    const MultiplierDetectors detectors{fi};
    // Returns before the reference is touched, so a repeated pass keeps the values of an earlier
    // one.
    if (!levelForReference(fi, 20.01e9, kReferenceLevels)) {
        return kFailedSearch;
    }
    reference.detectorVolts = detectors.setAlcDetOut(kLevelDac, kReferenceTarget);
    // A failure is passed on as it is, without a reading of the current or a temperature term.
    // Otherwise the term is added here, as the record gets none of its own.
    const double value = reference.detectorVolts == kFailedSearch
                             ? kFailedSearch
                             : detectors.readAbus(mw_point::MOD_CURRENT) + box.term(0.03);
    // The search gives no code back, so the one it settled on is read from the latch for reuse at
    // the other frequencies.
    reference.modOffsetDac = fi.readLatch(mw::ALC_MOD_OFFSET_DAC);
    return value;
}

/// Goes to half the reference's frequency with the multiplier as it is, so that only the doubler drops out of the
/// path. Gives the error of the multiplier's output.
double bypassDoubler(FirmwareInterface& fi, const FilterReference& reference)
{
    const MultiplierDetectors detectors{fi};
    // The firmware writes these when the frequency is set.
    const LatchWrite levelled[] = {{mw::MULT20_GAIN_DAC, fi.readLatch(mw::MULT20_GAIN_DAC)},
                                   {mw::MULT20_ATTEN1, fi.readLatch(mw::MULT20_ATTEN1)},
                                   {mw::MULT20_ATTEN2, fi.readLatch(mw::MULT20_ATTEN2)}};
    // Half of 20.01 GHz. The multiplier's codes have to be read before this call and written back
    // after it, and the loop, which tuning closes, has to be opened again.
    detectors.setDutFreq(10.005e9);
    detectors.reSetModCurrent(kLevelDac, reference.modOffsetDac);
    setLatches(fi, levelled);
    detectors.detSettled();
    // The multiplier is not levelled anew, so its error is taken against the reference's target: a
    // reading of -2.40 V gives about -0.026 V.
    return detectors.readAbus(mw_point::MULT20_OUTP) - kReferenceLevels.outputVolts;
}

/// "Repeat Cond" reads the level detector again, and leaves the set-up as it is.
void recordConversionLoss(Pass& pass, FirmwareInterface& fi, const BoxTemperature& box,
                          const FilterReference& reference)
{
    // Revision 0 numbers this record 1, later boards 18. The 40 GHz records of the sweep shift in
    // the same way, from 16 and 17 to 19 and 20.
    const int index = ByRevision{1, 18}.get();
    // Done outside the measurement, so repeating that does not retune. An inactive pass skips the
    // retuning and takes an error of 0, for which the correction factor is 1.
    const double error = pass.active() ? bypassDoubler(fi, reference) : 0.0;
    MwRecord{index, "Filter 20.01-10.005 GHz Delta", {-0.16, -0.24}}.take(pass, box, [&] {
        // With -1.0 V at the reference and a corrected -1.4 V without the doubler, the delta is
        // 0.4 V.
        return reference.detectorVolts - MultiplierDetectors{fi}.readCorrectedDetector(error, -0.26);
    });
}

} // namespace

int TestMwDblrRfPaths::run()
{
    const SavedLatches saved{kMwPathLatches};
    const MultiplierDetectors detectors{*m_fi};
    // Lives outside the passes, so that a pass whose levelling fails can fall back on earlier
    // values.
    FilterReference reference;

    return runPasses(*this, [&](Pass& pass) {
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, kMwReferenceCelsius);

        pass.record(0, "Filter Edge 20.01GHz ModDrv I", [&] { return measureReference(*m_fi, box, reference); });
        pass.progress(10);

        // Has to come between the reference and the sweep: it needs the multiplier codes of the
        // one, and the other overwrites them.
        recordConversionLoss(pass, *m_fi, box, reference);

        // The first delta, at 23 GHz, is taken against the reference at 20.01 GHz.
        recordFilterSweep(pass, box, detectors, reference, {.points = kPoints, .levelDac = kLevelDac});
    });
}
