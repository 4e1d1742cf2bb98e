#pragma once

#include "calibration/iq/IqSearches.h"

#include <span>

/// How the nulling adapts to the power and the noise of one stretch of the RF chain.
struct IqBand {
    double topHz;
    bool includesTop = false;
    double toleranceFactor;
    double delayFactor;
    double alcRefOffset; ///< DAC codes

    bool reaches(double hz) const { return includesTop ? hz <= topHz : hz < topHz; }
};

/// All that the IQ calibration does differently from one build of the RF board to another.
struct IqRevision {
    const char* className;
    double biasPercent;
    double fullScaleVolts; ///< between opposite points of the circle inside the board, at a bias of 100 percent
    IqTolerances tolerances;
    double dcToleranceFactor;
    double dcFilterAboveHz;
    std::span<const IqBand> bands; ///< rising
    int multiplierLogWidth;
    int multiplierLogDigits;
};
