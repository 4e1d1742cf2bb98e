#pragma once

#include "framework/registry/Routine.h"

/// Reads the modulator-filter's supplies, the bias of its four stages and the fault output of its filter switch.
class TestMwModFltrBias : public Routine {
public:
    explicit TestMwModFltrBias(FirmwareInterface* fi) : Routine{fi, 1301, "Mod Filter Bias Board Voltages"} {}

    int run() override;
};
