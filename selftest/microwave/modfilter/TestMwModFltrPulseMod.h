#pragma once

#include "framework/registry/Routine.h"

/// Checks that the high-band pulse modulator turns the RF off.
class TestMwModFltrPulseMod : public Routine {
public:
    explicit TestMwModFltrPulseMod(FirmwareInterface* fi) : Routine{fi, 1303, "Mod Filter Pulse Mod"} {}

    int run() override;

private:
    double measPulseOff();
    bool setAlcDetOut();
};
