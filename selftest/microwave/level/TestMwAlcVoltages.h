#pragma once

#include "framework/registry/Routine.h"

/// Reads the microwave level board's supply rails and references.
class TestMwAlcVoltages : public Routine {
public:
    explicit TestMwAlcVoltages(FirmwareInterface* fi) : Routine{fi, 1101, "ALC Voltages"} {}

    int run() override;
};
