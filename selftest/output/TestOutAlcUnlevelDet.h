#pragma once

#include "framework/registry/Routine.h"

/// Checks the unlevel flag. With the loop open, the integrator is brought to 0 V and then, by the reference, to either
/// rail.
class TestOutAlcUnlevelDet : public Routine {
public:
    explicit TestOutAlcUnlevelDet(FirmwareInterface* fi) : Routine{fi, 411, "ALC Unlevel Detector"} {}

    int run() override;

private:
    struct Plan;

    Plan setUp();
    /// Brings the integrator to -7.5 V.
    bool setModBias();
    /// Whether the flag is as expected.
    bool testUnlevelDet(bool expectUnleveled);
    /// As CalTestUtils::zeroLoopInt, by the bias DAC.
    bool zeroLoopIntAlt(int& code, double& volts);
};
