#pragma once

#include "framework/registry/Routine.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"

/// Checks that the power limiter leaves the level alone above it and pulls it down below it, with the loop open.
class TestMwAlcPowerLimit : public Routine {
public:
    explicit TestMwAlcPowerLimit(FirmwareInterface* fi) : Routine{fi, 1106, "ALC Power Limit"} {}

    int run() override;

private:
    void recordNearLimit(Pass& pass, const BoxTemperature& box, double idleOutput);
    void recordLowestLimit(Pass& pass, const BoxTemperature& box);
    void recordHighBand(Pass& pass, const BoxTemperature& box);

    void openLoop(double hz, int biasDac);
    /// Steers the detector to -1.2 V. Gives the limiter's output there, or kFailedSearch.
    double setDetV(int levelDac, const char* detPoint);
    /// Puts the limit at this detector level. Gives the limiter's output, or kFailedSearch when the DAC cannot reach
    /// it.
    double setPwrLimit(double detVolts);
    void detSettled(const char* point);
};
