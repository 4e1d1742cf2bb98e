#pragma once

#include "framework/registry/Routine.h"

/// Reads the multiplier's detectors at both edges of each band up to 10 GHz.
class TestMwMultRfPaths1 : public Routine {
public:
    explicit TestMwMultRfPaths1(FirmwareInterface* fi) : Routine{fi, 1202, "First RF Paths"} {}

    int run() override;

private:
    double multDetDelta(double frequencyHz, double& inputReading);
};
