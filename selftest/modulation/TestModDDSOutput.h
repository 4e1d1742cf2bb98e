#pragma once

#include "framework/registry/Routine.h"

/// Reads the modulation DDS's output at its three DC levels.
class TestModDDSOutput : public Routine {
public:
    explicit TestModDDSOutput(FirmwareInterface* fi) : Routine{fi, 502, "DDS Output"} {}

    int run() override;
};
