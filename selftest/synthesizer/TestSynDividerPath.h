#pragma once

#include "framework/registry/Routine.h"

/// Reads the level behind the synthesizer's divider at the top of each of its bands.
class TestSynDividerPath : public Routine {
public:
    explicit TestSynDividerPath(FirmwareInterface* fi) : Routine{fi, 307, "Divider Path"} {}

    int run() override;

    /// A frequency that the divider cannot give is reported, and reads 0 V.
    double measureFreqBand(double hz);
};
