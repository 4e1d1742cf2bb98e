#pragma once

#include "framework/registry/Routine.h"

/// Steps the multiplier's first attenuator, AT100, and watches the input detector.
class TestMwMultAt100 : public Routine {
public:
    explicit TestMwMultAt100(FirmwareInterface* fi) : Routine{fi, 1201, "First Attenuator"} {}

    int run() override;
};
