#pragma once

#include "framework/registry/Routine.h"

/// Checks the microwave level board's reference at the ends of the level DAC and of the AM input DAC.
class TestMwAlcLevel : public Routine {
public:
    explicit TestMwAlcLevel(FirmwareInterface* fi) : Routine{fi, 1103, "ALC Level"} {}

    int run() override;

private:
    /// The reference as it would be with the PTAT rail at -9.5 V.
    double alcRefTest(int levelDac);
};
