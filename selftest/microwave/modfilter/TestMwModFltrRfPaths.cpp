/*
 * Measures how much RF gets through the modulator-filter at chosen frequencies from 3.199 GHz up
 * to 20 GHz. Each pass takes the box temperature first, then compares the two level detectors,
 * then takes a reference at 4 GHz, and then sweeps the table of filter points. The order matters:
 * the 4 GHz step fills the FilterReference that the sweep is handed. The records follow the same
 * order, 0 and 1 here and 2 to 21 from the table.
 */
#include "selftest/microwave/modfilter/TestMwModFltrRfPaths.h"

#include "framework/measure/DacSearch.h"
#include "selftest/microwave/FilterSweep.h"
#include "selftest/microwave/MwLatchLists.h"
#include "selftest/microwave/MwPoints.h"

namespace {

constexpr int kLevelDac = 40000;
// Both targets ask for -0.8 V at the detector, but each names its own offset DAC: the rf one for
// the reading at 3.199 GHz, the mw one for the reference at 4 GHz, with a shorter delay.
constexpr AlcDetectorTarget kLowBandTarget{.dacName = rf::ALC_MOD_OFFSET_DAC, .volts = -0.8, .delayMsec = 1100};
constexpr AlcDetectorTarget kReferenceTarget{.dacName = mw::ALC_MOD_OFFSET_DAC, .volts = -0.8, .delayMsec = 800};

// The offsets are for instruments with the doubler.
// clang-format off
constexpr FilterPoint kPoints[] = {
    {.hz = 5e9, .levels = {0.459975, -2.1342, 50, 56, 2048}, .correction = -0.31,
     .level = {2, "Filter Edge 5.00 GHz", 0.151}, .levelOffset = 0.141,
     .delta = {3, "Filter 5-4 GHz Delta", 0.071}, .deltaOffset = 0.152, .percent = 25},
    {.hz = 5.01e9, .levels = {0.744, -2.1342, 54, 45, 2048}, .correction = -0.3,
     .level = {4, "Filter Edge 5.01 GHz", 0.225}, .levelOffset = 0.202,
     .delta = {5, "Filter 5.01-5 GHz Delta", 0.073}},
    {.hz = 6.5e9, .levels = {0.6498, -2.370075, 46, 40, 2048}, .correction = -0.29,
     .level = {6, "Filter Mid 6.50 GHz", 0.23},
     .delta = {7, "Filter 5.01-6.5 GHz Delta"}, .midBand = true, .percent = 42},
    {.hz = 7.99e9, .levels = {0.570525, -2.36625, 46, 47, 2048}, .correction = -0.29,
     .level = {8, "Filter Edge 7.99 GHz", 0.209}, .levelOffset = 0.134,
     .delta = {9, "Filter 7.99-6.5 GHz Delta", -0.021}},
    {.hz = 8e9, .levels = {0.564675, -2.3439, 45, 57, 2048}, .correction = -0.26,
     .level = {10, "Filter Edge 8.00 GHz", 0.213},
     .delta = {11, "Filter 8-7.99 GHz Delta"}, .percent = 58},
    {.hz = 10.5e9, .levels = {0.732, -2.43735, 56, 30, 2048}, .correction = -0.26,
     .level = {12, "Filter Mid 10.50 GHz", 0.197},
     .delta = {13, "Filter 8-10.5 GHz Delta"}, .midBand = true},
    {.hz = 12.79e9, .levels = {0.657975, -2.8884, 45, 37, 1700}, .correction = -0.26,
     .level = {14, "Filter Edge 12.79 GHz", 0.161},
     .delta = {15, "Filter 12.79-10.5 GHz Delta", -0.036}, .percent = 75},
    {.hz = 12.8e9, .levels = {0.655125, -2.895075, 45, 35, 1500}, .correction = -0.22,
     .level = {16, "Filter Edge 12.80 GHz", 0.209},
     .delta = {17, "Filter 12.8-12.79 GHz Delta", 0.047}},
    {.hz = 16.5e9, .levels = {0.620775, -3.16965, 48, 38, 1600}, .correction = -0.18,
     .level = {18, "Filter Mid 16.50 GHz", 0.137},
     .delta = {19, "Filter 12.8-16.5 GHz Delta", 0.074}, .midBand = true, .percent = 92},
    {.hz = 20e9, .levels = {0.459975, -3.935175, 49, 47, 2200}, .correction = -0.175,
     .level = {20, "Filter Edge 20.00 GHz", 0.094},
     .delta = {21, "Filter 20-16.5 GHz Delta", -0.043}},
};
// clang-format on

/// At the top of the low band the RF passes both level detectors.
double compareDetectors(const MultiplierDetectors& detectors)
{
    // The frequency has to be set first, because the detector is brought to its target at this
    // frequency and the second detector is then read in the same state.
    detectors.setDutFreq(3.199e9);
    const double highBand = detectors.setAlcDetOut(46000, kLowBandTarget);
    return highBand - detectors.readAbus(mw_point::LOBx10);
}

/// Finds the modulator drive in the middle of the first filter. Gives the record's value.
double measureReference(FirmwareInterface& fi, const BoxTemperature& box, FilterReference& reference)
{
    const MultiplierDetectors detectors{fi};
    // If the level at 4 GHz can't be set, the record gets kFailedSearch and the reference keeps
    // the contents it came with.
    if (!levelForReference(fi, 4e9, kLevelsAt4Ghz)) {
        return kFailedSearch;
    }
    double value = kFailedSearch;
    reference.detectorVolts = detectors.setAlcDetOut(kLevelDac, kReferenceTarget);
    // A failed search leaves kFailedSearch in detectorVolts. The correction is skipped then, so
    // that the marker isn't scaled into something that looks like a voltage.
    if (reference.detectorVolts != kFailedSearch) {
        // The output detector's departure from its nominal voltage at 4 GHz becomes a factor on
        // the reference, so a drive level slightly off nominal is allowed for.
        const double error = detectors.readAbus(mw_point::MULT20_OUTP) - kLevelsAt4Ghz.outputVolts;
        reference.detectorVolts *= MultiplierDetectors::multDetErrCor(error, kCorrectionAt4Ghz);
        // The temperature term is added here and not passed to record(), as record 0 does, so
        // kFailedSearch is returned without a term on it.
        value = detectors.readAbus(mw_point::MOD_CURRENT) + box.term(0.017);
    }
    // Read after the search, so this is the code at which the search left the DAC, whether or not
    // it succeeded.
    reference.modOffsetDac = fi.readLatch(mw::ALC_MOD_OFFSET_DAC);
    return value;
}

} // namespace

int TestMwModFltrRfPaths::run()
{
    const SavedLatches saved{kMwPathLatches};
    const MultiplierDetectors detectors{*m_fi};
    FilterReference reference;

    return runPasses(*this, [&](Pass& pass) {
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, kMwReferenceCelsius);
        // Decides whether the sweep applies the table's offsets, which hold for instruments with
        // the doubler.
        const bool hasDoubler = CalTestUtils::getFrequencyOption() >= kLowestDoublerOption;

        pass.record(0, "3.199GHz Delta H/LB Detectors", box.term(-0.381), [&] { return compareDetectors(detectors); });
        pass.progress(8);
        pass.record(1, "Filter Mid 4.00 GHz Mod Drv I", [&] { return measureReference(*m_fi, box, reference); });

        recordFilterSweep(pass, box, detectors, reference,
                          {.points = kPoints, .levelDac = kLevelDac, .withOffsets = hasDoubler});
    });
}
