#pragma once

#include "framework/registry/Routine.h"

/// Reads the baseband board's supply and reference rails.
class TestOxbVoltages : public Routine {
public:
    explicit TestOxbVoltages(FirmwareInterface* fi) : Routine{fi, 701, "BB Board Voltages"} {}

    int run() override;
};
