#pragma once

#include "framework/registry/Routine.h"

/// Checks where the tank of the 100 MHz oscillator has been tuned to, and the level that this gives.
class TestRefPelkTankDac : public Routine {
public:
    explicit TestRefPelkTankDac(FirmwareInterface* fi) : Routine{fi, 202, "100MHz Tank DAC"} {}

    int run() override;
};
