#pragma once

#include "framework/registry/Routine.h"

/// Reads the level detector with the pulse modulator passing the RF and with it shutting the RF off.
class TestModPulseMod : public Routine {
public:
    explicit TestModPulseMod(FirmwareInterface* fi) : Routine{fi, 508, "Pulse Mod"} {}

    int run() override;

private:
    /// Levels the output at 1 GHz, and gives the detector's test point.
    const char* initTest();
};
