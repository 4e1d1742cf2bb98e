#pragma once

#include "framework/registry/Routine.h"

/// Checks the detector's offset DAC by its effect on the log amplifier at a low level, where that is largest.
class TestOutAlcDetOffset : public Routine {
public:
    explicit TestOutAlcDetOffset(FirmwareInterface* fi) : Routine{fi, 408, "ALC Detector Offset"} {}

    int run() override;

private:
    double detOffsetTest();
};
