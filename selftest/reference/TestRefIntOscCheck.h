#pragma once

#include "framework/registry/Routine.h"

/// Pulls the internal reference oscillator to both ends of its range and watches the loop follow.
class TestRefIntOscCheck : public Routine {
public:
    explicit TestRefIntOscCheck(FirmwareInterface* fi) : Routine{fi, 204, "Internal Oscillator Check"} {}

    int run() override;

private:
    double intOscCheck(int dac);
};
