#pragma once

#include "framework/registry/Routine.h"

/// Feeds the DDS's three DC levels to the ADC through which FM reaches the fractional-N divider.
class TestModFMAdc : public Routine {
public:
    explicit TestModFMAdc(FirmwareInterface* fi) : Routine{fi, 504, "FM ADC"} {}

    int run() override;

private:
    /// Not-a-number, which no limits admit, when a reading did not come. Taken as 0 it would pass for ground.
    double averageFmAdc(int n);
};
