#pragma once

#include "framework/registry/Routine.h"

/// Checks the range of the temperature-compensation DAC. Its reference shrinks as the box warms up, so the readings are
/// scaled to 0 C, and their tolerance with them. Near 52 C the DAC has no effect, and a dead one goes unnoticed.
class TestOutAlcTempComp : public Routine {
public:
    explicit TestOutAlcTempComp(FirmwareInterface* fi) : Routine{fi, 403, "ALC Temperature Compensation"} {}

    int run() override;

private:
    /// Also gives the factor that it has applied.
    double tempCompTest(int code, double& factor);
    double getTempFactor();
};
