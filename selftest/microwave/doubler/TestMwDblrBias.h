#pragma once

#include "framework/registry/Routine.h"

/// Reads the doubler's supplies and the bias of its stages.
class TestMwDblrBias : public Routine {
public:
    explicit TestMwDblrBias(FirmwareInterface* fi) : Routine{fi, 1401, "40GHz Doubler Bias Board Voltages"} {}

    int run() override;
};
