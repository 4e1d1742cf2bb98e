#pragma once

#include "framework/registry/Routine.h"

/// Checks the two unlevel flags with the integrator at zero and at each of its rails.
class TestMwAlcUnlevelDet : public Routine {
public:
    explicit TestMwAlcUnlevelDet(FirmwareInterface* fi) : Routine{fi, 1113, "ALC Unlevel Detector"} {}

    int run() override;

private:
    enum class Flag { Either, Low, High };

    /// Whether the flag is as expected.
    bool testUnlevelDet(bool expected, Flag which);
};
