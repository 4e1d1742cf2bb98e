#pragma once

#include "framework/registry/Routine.h"

/// Reads the digital board's supply rails and its temperature sensor.
class TestDigVoltages : public Routine {
public:
    explicit TestDigVoltages(FirmwareInterface* fi) : Routine{fi, 103, "Digital Voltages"} {}

    int run() override;
};
