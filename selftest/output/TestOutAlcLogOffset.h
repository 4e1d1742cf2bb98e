#pragma once

#include "framework/registry/Routine.h"

/// Checks the log amplifier's offset DAC by how far it moves the level that the closed loop holds.
class TestOutAlcLogOffset : public Routine {
public:
    explicit TestOutAlcLogOffset(FirmwareInterface* fi) : Routine{fi, 412, "ALC Log Offset"} {}

    int run() override;

private:
    double logOffsetTest();
};
