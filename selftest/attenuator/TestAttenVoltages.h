#pragma once

#include "framework/registry/Routine.h"

/// Reads the output attenuator's supply rails.
class TestAttenVoltages : public Routine {
public:
    explicit TestAttenVoltages(FirmwareInterface* fi) : Routine{fi, 601, "Attenuator Voltages"} {}

    int run() override;
};
