#pragma once

#include "framework/registry/Routine.h"

/// Reads the VCO's level across its range.
class TestSynVcoDetector : public Routine {
public:
    explicit TestSynVcoDetector(FirmwareInterface* fi) : Routine{fi, 305, "VCO Detector Voltage"} {}

    int run() override;

private:
    double measureDetectorVoltage(double vcoHz);
};
