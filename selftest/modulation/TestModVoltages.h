#pragma once

#include "framework/registry/Routine.h"

/// Reads the supply, the two voltage references and the ground of the modulation circuits.
class TestModVoltages : public Routine {
public:
    explicit TestModVoltages(FirmwareInterface* fi) : Routine{fi, 501, "Modulation Voltages"} {}

    int run() override;
};
