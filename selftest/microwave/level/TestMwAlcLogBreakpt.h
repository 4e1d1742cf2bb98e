#pragma once

#include "framework/registry/Routine.h"

/// Checks how far the break-point DAC moves the logger's output, where the detector leaves its square law.
class TestMwAlcLogBreakpt : public Routine {
public:
    explicit TestMwAlcLogBreakpt(FirmwareInterface* fi) : Routine{fi, 1110, "ALC Log Break Point"} {}

    int run() override;

private:
    /// The logger's output at this detector voltage, or kFailedSearch.
    double loggerV(double targetVolts, const char* point);
};
