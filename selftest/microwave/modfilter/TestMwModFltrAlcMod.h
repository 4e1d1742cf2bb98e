#pragma once

#include "framework/registry/Routine.h"

/// Measures the current that the high-band level modulator needs for a low and for a high output power.
class TestMwModFltrAlcMod : public Routine {
public:
    explicit TestMwModFltrAlcMod(FirmwareInterface* fi) : Routine{fi, 1302, "Mod Filter ALC Modulator"} {}

    int run() override;

private:
    double setAlcDetOut(int levelDac, double targetVolts);
};
