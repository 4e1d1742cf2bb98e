#pragma once

#include "framework/registry/Routine.h"

/// Reads the levels of the two multiples of the 100 MHz oscillator.
class TestRefDetectors : public Routine {
public:
    explicit TestRefDetectors(FirmwareInterface* fi) : Routine{fi, 208, "Reference Detectors"} {}

    int run() override;
};
