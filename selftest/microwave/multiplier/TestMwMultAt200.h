#pragma once

#include "framework/registry/Routine.h"

/// Steps the multiplier's second attenuator, AT200, and watches the output detector.
class TestMwMultAt200 : public Routine {
public:
    explicit TestMwMultAt200(FirmwareInterface* fi) : Routine{fi, 1203, "Second Attenuator"} {}

    int run() override;
};
