#pragma once

#include "framework/registry/Routine.h"

/// Opens the synthesizer's loop with the VCO pretuned a little low, then a little high, and checks that the phase
/// detector tells which.
class TestSynPllUnlockDet : public Routine {
public:
    explicit TestSynPllUnlockDet(FirmwareInterface* fi) : Routine{fi, 304, "PLL Unlock Detector"} {}

    int run() override;

private:
    enum class Condition { Both, Under, Over, Neither }; ///< the detectors that are active
    enum class Direction { Down, Up };

    bool condition_PllLocked();
    Condition condition_PllUnlock(int pretuneDac, Direction direction);
};
