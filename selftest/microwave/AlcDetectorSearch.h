#pragma once

#include "framework/support/Hardware.h"
#include "framework/support/Latches.h"

#include <optional>

/// Bringing the high-band level detector to a voltage with a modulator offset DAC, while the loop is open.
struct AlcDetectorSearch {
    const char* dacName = mw::ALC_MOD_OFFSET_DAC;
    int lower;
    int upper = 4095;
    std::optional<double> start; ///< when left out, the DAC's present code
    int delayMsec;               ///< before each reading
    Sampling sampling;
    double targetVolts;
    double toleranceVolts;
};

/// A search that fails leaves the DAC at 4095, where the modulator attenuates most.
bool steerAlcDetector(FirmwareInterface& fi, const AlcDetectorSearch& search);
