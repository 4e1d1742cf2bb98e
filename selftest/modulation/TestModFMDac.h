#pragma once

#include "framework/registry/Routine.h"

/// Feeds the DDS's three DC levels through the FM ADC to the DAC that carries FM beyond the loop's bandwidth.
class TestModFMDac : public Routine {
public:
    explicit TestModFMDac(FirmwareInterface* fi) : Routine{fi, 505, "FM DAC"} {}

    int run() override;
};
