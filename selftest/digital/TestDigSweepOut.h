#pragma once

#include "framework/registry/Routine.h"

/// Reads the rear panel's sweep output, switched off and at three codes of its DAC.
class TestDigSweepOut : public Routine {
public:
    explicit TestDigSweepOut(FirmwareInterface* fi) : Routine{fi, 104, "Sweep Out"} {}

    int run() override;
};
