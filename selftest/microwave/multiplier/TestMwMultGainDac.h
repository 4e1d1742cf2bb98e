#pragma once

#include "framework/registry/Routine.h"

/// Sets the multiplier's gain DAC to both its ends and watches the output detector.
class TestMwMultGainDac : public Routine {
public:
    explicit TestMwMultGainDac(FirmwareInterface* fi) : Routine{fi, 1205, "Gain DAC"} {}

    int run() override;
};
