#pragma once

#include "selftest/pattern/LevelLoopSteps.h"

/// With the loop open, brings the level detector to a voltage by the modulator's offset DAC.
constexpr DacSearch detectorSearch(int lowestCode)
{
    return offsetSearch(
               lowestCode, 400,
               "Iteration failed....\nSetting ALC_MOD_OFFSET_DAC at 4095 and returning -999 as delta Log Detector.\n")
        .at("RF: ALC_DET")
        .within(0.0001);
}
