/*
 * Finds, in three frequency bands, the modulator offset codes that bring the detector to -0.02 V
 * and to -1.4 V with the loop open. A table supplies the frequency, reference code, start codes
 * and temperature coefficients, and one loop turns each band into a low, a high and a delta
 * record. The delta takes no reading of its own but works on the two codes before it, so the order
 * within a band matters.
 */
#include "selftest/microwave/level/TestMwAlcDetector.h"

#include "framework/measure/DacSearch.h"
#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/microwave/MwLatchLists.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/LevelLoopSteps.h"
#include "selftest/pattern/Pass.h"

namespace {

constexpr DacSearch kSearch = offsetSearch(
    100, 750, "Iteration failed....\nSetting RF: ALC_MOD_OFFSET_DAC at 4095 and returning -999 as DAC setting.\n");

struct Record {
    const char* name;
    double coefficient;
    int startCode = 0;
};

struct Band {
    double freqMHz;
    int refDac;
    Record low;
    Record high;
    Record delta;
};

// The low and high codes both drift with temperature, so a delta drifts by about the difference of
// their coefficients: in the 1000 MHz band 397 - 345 = 52, and in the 2500 MHz band 519 - 465 =
// 54.
constexpr Band kBands[] = {
    {.freqMHz = 100,
     .refDac = 27000,
     .low = {.name = "ALC Detector HET Low", .coefficient = 467, .startCode = 2300},
     .high = {.name = "ALC Detector HET High", .coefficient = 416, .startCode = 1600},
     .delta = {.name = "ALC Detector Delta HET", .coefficient = 52}},
    {.freqMHz = 1000,
     .refDac = 17000,
     .low = {.name = "ALC Detector Lowband Low", .coefficient = 397, .startCode = 2500},
     .high = {.name = "ALC Detector Lowband High", .coefficient = 345, .startCode = 1600},
     .delta = {.name = "ALC Detector Delta Lowband", .coefficient = 52}},
    {.freqMHz = 2500,
     .refDac = 32000,
     .low = {.name = "ALC Detector Highband Low", .coefficient = 519, .startCode = 2400},
     .high = {.name = "ALC Detector Highband High", .coefficient = 465, .startCode = 1700},
     .delta = {.name = "ALC Detector Delta Highband", .coefficient = 54}},
};

/// Reported after each record, by its index; 0 for no report.
constexpr int kProgress[] = {0, 22, 0, 44, 0, 67, 0, 89, 0};

} // namespace

int TestMwAlcDetector::run()
{
    const SavedLatches saved{kMwAlcLatches};

    return runPasses(*this, [&](Pass& pass) {
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, kMwReferenceCelsius);

        int index = 0;
        const auto record = [&](const Record& row, Pass::Measure measure) {
            const double code = pass.record(index, row.name, box.term(row.coefficient), measure);
            // The index moves on here, once for each record, so records must be made in table
            // order. Three bands of three records make nine: after index 1, two of nine are done,
            // hence 22 %.
            if (const int percent = kProgress[index++]; percent != 0) {
                pass.progress(percent);
            }
            return code;
        };
        for (const Band& band : kBands) {
            // The tolerance follows the target: 0.0001 V at -0.02 V is 0.5 %, and the 0.005 V used
            // at -1.4 V is about 0.4 %.
            const double low = record(band.low, [&] {
                return alcDetectorTest(band.refDac, 2048, band.low.startCode, band.freqMHz, -0.02, 0.0001);
            });
            const double high = record(band.high, [&] {
                return alcDetectorTest(band.refDac, 2048, band.high.startCode, band.freqMHz, -1.4, 0.005);
            });
            record(band.delta, [&] { return searchDifference(low, high); });
        }
    });
}

double TestMwAlcDetector::alcDetectorTest(int refDac, int modBiasDac, int modOffsetDac, double freqMHz,
                                          double targetVolts, double toleranceVolts)
{
    initOutputAt(*m_fi, freqMHz * 1e6);
    setLatches(*m_fi, {{mw::ALC_LVL_DAC, refDac},
                       {rf::ALC_MOD_BIAS_DAC, modBiasDac},
                       {rf::ALC_MOD_OFFSET_DAC, modOffsetDac},
                       {mw::ALC_OPEN_LOOP_H, 1},
                       {mw::ALC_RF_OFF_L, 1}});
    logText(MEDIUM, "\nRF Frequency set to %g MHz\n", freqMHz);
    logText(MEDIUM, "Mod bias DAC = %d; Mod offset DAC = %d; ref DAC = %d\n", modBiasDac, modOffsetDac, refDac);

    // The 100 and 1000 MHz bands are read at LOBx10 and the 2500 MHz band at HIBx10. The same
    // point serves both the settling wait and the search.
    const char* point = freqMHz > 2000 ? mw_point::HIBx10 : mw_point::LOBx10;
    waitUntilSettled(*m_fi, kAlcDetectorWait, point);
    // The search starts from the code already written to the latch above, so the settled state is
    // also its first guess.
    if (!searchDac(*m_fi, kSearch.from(modOffsetDac).at(point).to(targetVolts).within(toleranceVolts),
                   "Moving RF: ALC_MOD_OFFSET_DAC such that %s is at %f V.\n", point, targetVolts)) {
        return kFailedSearch;
    }
    // The search leaves its answer in the latch, and reading that back gives the code to record.
    return m_fi->readLatch(rf::ALC_MOD_OFFSET_DAC);
}
