#pragma once

#include "framework/registry/Routine.h"

#include <cstdint>

/// Checks the power clamp with the loop open: out of the way, at the detector's level, a little below it and far below.
class TestOutAlcPowerLimit : public Routine {
public:
    explicit TestOutAlcPowerLimit(FirmwareInterface* fi) : Routine{fi, 413, "ALC Power Limit"} {}

    int run() override;

private:
    /// These two give the clamp's output, or kFailedSearch.
    double setDetV(int refCode, const char* point);
    double setPwrLimit(double detVolts);

    double steadyDetectorLevel();
    uint32_t loweredLimitCode();
    double readAbus(const char* point);
    void detSettled(const char* point);
};
