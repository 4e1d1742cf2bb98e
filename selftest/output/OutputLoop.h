#pragma once

#include "selftest/pattern/LevelLoopSteps.h"

// What the tests of the main board's level loop have in common.

/// Where their limits hold. The power-limit test has a temperature of its own.
inline constexpr double kOutputReferenceCelsius = 38.6;

/// The three DACs that drive the level modulator. More reference or bias, or less offset, gives more RF.
struct ModulatorCodes {
    int reference;
    int bias;
    int offset;
};

inline constexpr ModulatorCodes kLeastRf{.reference = 0, .bias = 0, .offset = 4095};

void setModulatorDacs(FirmwareInterface& fi, const ModulatorCodes& codes);

/// Opens the loop and switches the RF on.
void openLoop(FirmwareInterface& fi);

/// Waits for the level detector to stop moving.
void detSettled(FirmwareInterface& fi, const SettleWait& wait = kAlcDetectorWait);

/// The RF board from hardware id 5 on, except in a microwave instrument.
bool hasLaterOutputSection();

/// The amplifiers above 3 GHz come with the 6 GHz option alone.
bool hasHighBand();
