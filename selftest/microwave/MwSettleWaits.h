/*
 * Holds the settling parameters for the detectors, currents and multiplier outputs of the
 * microwave tests, as constants to be handed to the settling wait. Each sets the spacing of the
 * readings, the change in percent that counts as settled, a limit on the tries and a closing
 * delay. Some add a function that logs the change.
 */
#pragma once

#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/SettleWait.h"

// The level board. Its tests also use kAlcDetectorWait and kPowerLimitWait, as those of the main board do.

inline constexpr SettleWait kMwLowBandDetectorWait{
    .intervalMsec = 100, .tolerancePercent = 0.7, .tryLimit = 30, .finalMsec = 150};

// Forty tries at 100 ms allow about 4 s of intervals, against 3 s for the low-band detector.
inline constexpr SettleWait kMwLoggerWait{
    .intervalMsec = 100, .tolerancePercent = 0.7, .tryLimit = 40, .finalMsec = 150};

inline constexpr SettleWait kMwUnlevelWait{
    .intervalMsec = 100, .tolerancePercent = 0.7, .tryLimit = 30, .finalMsec = 200};

// The interval is also written out in the log text, so the two have to be changed together.
inline constexpr SettleWait kMwHighBandCurrentWait{
    .intervalMsec = 200,
    .tolerancePercent = 0.4,
    .tryLimit = 15,
    .finalMsec = 200,
    .logTry = [](const char*,
                 double change) { logText(MEDIUM, "MW: MOD_CURRENT settled within %f %% after 200ms.\n", change); },
};

inline constexpr SettleWait kMwLowBandCurrentWait{
    .intervalMsec = 200,
    .tolerancePercent = 0.4,
    .tryLimit = 15,
    .finalMsec = 200,
    .logTry = [](const char*,
                 double change) { logText(MEDIUM, "RF: ALC_MOD_I settled within %f %% after 200ms.\n", change); },
};

// The high-band path.

inline constexpr SettleWait kMwHighBandDetectorWait{
    .intervalMsec = 100,
    .tolerancePercent = 0.7,
    .tryLimit = 40,
    .finalMsec = 150,
    .logTry = [](const char*,
                 double change) { logText(MEDIUM, "ALC HB detector settled within %f %% after 100ms.\n", change); },
};

inline constexpr SettleWait kMwMultiplierGainWait{
    .intervalMsec = 100,
    .tolerancePercent = 0.3,
    .tryLimit = 30,
    .finalMsec = 50,
    .logTry =
        [](const char*, double change) {
            logText(MEDIUM, "MW: MULT20_OUTP detector settled within %f %% after 100ms.\n", change);
        },
};

// The text takes the point's name as an argument, so one wait can serve several detectors of the
// path.
inline constexpr SettleWait kMwMultiplierPathWait{
    .intervalMsec = 200,
    .tolerancePercent = 0.3,
    .tryLimit = 30,
    .finalMsec = 100,
    .logTry =
        [](const char* point, double change) {
            logText(MEDIUM, "20Mult %s detector settled within %f %% after 200ms.\n", point, change);
        },
};
