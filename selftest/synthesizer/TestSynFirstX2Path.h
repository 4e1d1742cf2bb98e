#pragma once

#include "framework/registry/Routine.h"

/// Reads the level behind the VCO's first doubler: switched away, and at the top of each of its three filters.
class TestSynFirstX2Path : public Routine {
public:
    explicit TestSynFirstX2Path(FirmwareInterface* fi) : Routine{fi, 306, "First x2 Multiplier (PLL) Path"} {}

    int run() override;

    /// `pathHz` is at the doubler's output. A frequency that it cannot give is reported, and reads 0 V.
    double measureFreqBand(double pathHz);

private:
    double testRFOff();
};
