#pragma once

#include "framework/registry/Routine.h"

/// Checks the gate bias of the output amplifiers, and the level loop's temperature sensor against the digital board's.
class TestOutAmpBiasVolt : public Routine {
public:
    explicit TestOutAmpBiasVolt(FirmwareInterface* fi) : Routine{fi, 401, "Output Voltages"} {}

    int run() override;
};
