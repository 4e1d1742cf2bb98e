#pragma once

#include "framework/measure/DacSearch.h"
#include "framework/support/Latches.h"

/// With the loop open, brings the level detector to a voltage by the modulator's offset DAC.
constexpr DacSearch detectorSearch(int lowestCode)
{
    return {
        .name = "MinimizeOffset Iteraton - RF: ALC_MOD_OFFSET_DAC",
        .latch = rf::ALC_MOD_OFFSET_DAC,
        .lower = lowestCode,
        .upper = 4095,
        .point = "RF: ALC_DET",
        .delayMsec = 400,
        .tolerance = 0.0001,
        .failureText =
            "Iteration failed....\nSetting ALC_MOD_OFFSET_DAC at 4095 and returning -999 as delta Log Detector.\n",
        .parkCode = 4095,
    };
}
