#pragma once

#include "selftest/microwave/MultiplierDetectors.h"
#include "selftest/microwave/MwRecord.h"

#include <span>

/// One frequency of a sweep across a filter bank, with its two records.
struct FilterPoint {
    double hz;
    MultiplierLevels levels;
    double correction; ///< the coefficient of multDetErrCor
    MwRecord level;
    double levelOffset = 0.0;
    MwRecord delta; ///< against the frequency before
    double deltaOffset = 0.0;
    bool midBand = false; ///< a delta is edge minus middle; between two edges it is upper minus lower
    int percent = 0;      ///< reported after the two records, unless it is 0
};

/// What a test's first records have found out. It lasts the whole run: a pass in which the multiplier cannot be
/// levelled there goes on with the values from before.
struct FilterReference {
    double detectorVolts = 0.0; ///< the first delta is taken against it
    uint32_t modOffsetDac = 0;
};

/// Tunes to the reference's frequency and levels the multiplier there, with the modulator's drive disconnected.
bool levelForReference(FirmwareInterface& fi, double hz, const MultiplierLevels& levels);

struct FilterSweep {
    std::span<const FilterPoint> points;
    int levelDac;
    bool withOffsets = false;
};

/// Holds the modulator drive at the reference's, levels the multiplier at each point and reads the level detector.
/// Where the multiplier cannot be levelled the correction takes the reading to 0 V, which fails the record.
void recordFilterSweep(Pass& pass, const BoxTemperature& box, const MultiplierDetectors& detectors,
                       const FilterReference& reference, const FilterSweep& sweep);
