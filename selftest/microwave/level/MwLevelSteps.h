#pragma once

#include "selftest/pattern/LevelLoopSteps.h"

// What several tests of the microwave level board have in common.

/// A quick reading of a modulator's current or drive voltage.
double readModulator(FirmwareInterface& fi, const char* point);

// One code of the offset DAC is too coarse for a logger voltage, so the level DAC takes over for the last 10 mV.

constexpr DacSearch loggerOffsetSearch(int lower, int delayMsec)
{
    return offsetSearch(
               lower, delayMsec,
               "Iteration failed....\nSetting ALC_MOD_OFFSET_DAC at 4095 and returning -999 as Logger voltage.\n")
        .within(0.01);
}

constexpr DacSearch loggerLevelSearch(int delayMsec)
{
    return {
        .name = "MinimizeOffset Iteraton - MW: ALC_LVL_DAC",
        .latch = mw::ALC_LVL_DAC,
        .lower = 0,
        .upper = 40000,
        .delayMsec = delayMsec,
        .tolerance = 0.0001,
        .failureText = "Iteration failed....\nSetting ALC_LVL_DAC at 0 and returning -999 as Logger voltage.\n",
        .parkCode = 0,
    };
}

/// Opens the loop with the logger's DACs at mid-scale, and waits for the low-band detector.
void openLowBandLoop(FirmwareInterface& fi, int levelDac, int biasDac, int offsetDac);
