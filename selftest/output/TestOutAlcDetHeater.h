#pragma once

#include "framework/registry/Routine.h"

/// Checks the heater that keeps the level detector at a steady temperature.
class TestOutAlcDetHeater : public Routine {
public:
    explicit TestOutAlcDetHeater(FirmwareInterface* fi) : Routine{fi, 402, "ALC Detector Heater Voltage"} {}

    int run() override;
};
