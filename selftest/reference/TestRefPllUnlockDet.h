#pragma once

#include "framework/registry/Routine.h"

/// Drives the reference loop against both its rails and checks that the unlock detector says so.
class TestRefPllUnlockDet : public Routine {
public:
    explicit TestRefPllUnlockDet(FirmwareInterface* fi) : Routine{fi, 207, "PLL Unlock Detector"} {}

    int run() override;

private:
    enum class Expected { Locked, AtLowRail, AtHighRail };

    bool unlockDetectorTest(double nf, Expected mode);
};
