#pragma once

#include "framework/registry/Routine.h"

/// With the loop open, finds the modulator offsets that give a low and a high detector voltage in each of three bands.
class TestMwAlcDetector : public Routine {
public:
    explicit TestMwAlcDetector(FirmwareInterface* fi) : Routine{fi, 1105, "ALC Detector"} {}

    int run() override;

private:
    /// The offset code at which the band's detector reads `targetVolts`, or kFailedSearch.
    double alcDetectorTest(int refDac, int modBiasDac, int modOffsetDac, double freqMHz, double targetVolts,
                           double toleranceVolts);
};
