#pragma once

#include "framework/registry/Routine.h"

/// Checks the level reference at the ends and the middle of its DAC, scaled to 0 C.
class TestOutAlcReference : public Routine {
public:
    explicit TestOutAlcReference(FirmwareInterface* fi) : Routine{fi, 404, "ALC Reference"} {}

    int run() override;

private:
    double alcRefTest(int code);
    /// The ratio of the reference at 0 C to that at the box's temperature.
    double getTempFactor(int refCode, int secondCode);
};
