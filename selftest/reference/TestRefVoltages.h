#pragma once

#include "framework/registry/Routine.h"

/// Reads the ground and the supply rails of the reference section.
class TestRefVoltages : public Routine {
public:
    explicit TestRefVoltages(FirmwareInterface* fi) : Routine{fi, 201, "Reference Voltages"} {}

    int run() override;
};
