#pragma once

#include "framework/registry/Routine.h"

/// Checks how far the detector offset DAC moves the logger's output, at a level so low that an offset counts.
class TestMwAlcDetOffset : public Routine {
public:
    explicit TestMwAlcDetOffset(FirmwareInterface* fi) : Routine{fi, 1108, "ALC Detector Offset"} {}

    int run() override;

private:
    double detOffsetTest();
};
