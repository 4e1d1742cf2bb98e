#pragma once

#include "framework/registry/Routine.h"

/// Reads the multiplier's detectors across the bands above 10 GHz.
class TestMwMultRfPaths2 : public Routine {
public:
    explicit TestMwMultRfPaths2(FirmwareInterface* fi) : Routine{fi, 1204, "Second RF Paths"} {}

    int run() override;
};
