#pragma once

#include "framework/registry/Routine.h"

/// Checks that the reference loop finds its way back into lock with each of its gain and bandwidth settings.
class TestRefPllInt : public Routine {
public:
    explicit TestRefPllInt(FirmwareInterface* fi) : Routine{fi, 205, "PLL Integrator"} {}

    int run() override;

private:
    /// Pulls the loop off with every gain switched in, and lets it lock again with the setting under test.
    double gainBwTest(int gainBw);
};
