#pragma once

#include "framework/registry/Routine.h"

/// Checks that both blanking and the gap between pulses switch off the FET that gates the integrator.
class TestMwAlcFetDrive : public Routine {
public:
    explicit TestMwAlcFetDrive(FirmwareInterface* fi) : Routine{fi, 1111, "ALC FET Drive"} {}

    int run() override;
};
