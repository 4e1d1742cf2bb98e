#pragma once

#include "framework/registry/Routine.h"
#include "selftest/output/OutputLoop.h"

/// Checks the level detector in each band with the loop open, with the least RF and with a high level.
class TestOutAlcDetector : public Routine {
public:
    explicit TestOutAlcDetector(FirmwareInterface* fi) : Routine{fi, 406, "ALC Detector"} {}

    int run() override;

private:
    double alcDetectorTest(const ModulatorCodes& codes, double freqMHz);
};
