/*
 * Supplies the band table and constants with which this class configures the shared CalIq code;
 * the constructor only passes them on.
 */
#include "calibration/iq/CalIqRev2.h"

namespace {

// calIqFreqOptimizations takes the first band that reaches the frequency, so the rows must stay in
// order of rising topHz.
constexpr IqBand kBands[] = {
    {.topHz = 350e6, .toleranceFactor = 1.0, .delayFactor = 1.0, .alcRefOffset = -500},
    {.topHz = 2.2e9, .toleranceFactor = 1.0, .delayFactor = 1.0, .alcRefOffset = -500},
    {.topHz = 3.0e9, .includesTop = true, .toleranceFactor = 1.0, .delayFactor = 1.0, .alcRefOffset = -250},
    {.topHz = 4.5e9, .toleranceFactor = 1.5, .delayFactor = 1.0, .alcRefOffset = 0},
    {.topHz = 6.0e9, .includesTop = true, .toleranceFactor = 2.0, .delayFactor = 1.0, .alcRefOffset = 0},
};

// The factors multiply: in a sweep at 5 GHz the quad limit is 0.014 * 2.0 = 0.028, and the 1.5 of
// the first rounds makes it 0.042.
constexpr IqRevision kRevision{.className = "CalIqRev2",
                               .biasPercent = 70.0,
                               .fullScaleVolts = 2.871111111111111,
                               .tolerances = {.quad = 0.014, .gain = 0.010, .offset = 0.008},
                               .dcToleranceFactor = 0.4,
                               .dcFilterAboveHz = 3.8e9,
                               .bands = kBands,
                               .multiplierLogWidth = 2,
                               .multiplierLogDigits = 2};

} // namespace

CalIqRev2::CalIqRev2(FirmwareInterface* fi) : CalIq{fi, kRevision} {}
