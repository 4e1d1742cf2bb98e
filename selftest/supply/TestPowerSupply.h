#pragma once

#include "framework/registry/Routine.h"

/// Reads each output of the power supply where it arrives on the boards.
class TestPowerSupply : public Routine {
public:
    explicit TestPowerSupply(FirmwareInterface* fi) : Routine{fi, 1001, "Power Supply Test"} {}

    int run() override;
};
