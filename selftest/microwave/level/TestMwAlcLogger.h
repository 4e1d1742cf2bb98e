#pragma once

#include "framework/registry/Routine.h"

/// Checks the logger's slope in three ranges and across them, and that it reads both detectors alike.
class TestMwAlcLogger : public Routine {
public:
    explicit TestMwAlcLogger(FirmwareInterface* fi) : Routine{fi, 1107, "ALC Logger"} {}

    int run() override;

private:
    void openLoop(double hz);

    /// Logger volts for each detector volt between two detector voltages, or kFailedSearch.
    double loggerSlope(double volts1, int lvlDac1, double volts2, int lvlDac2, const char* point);
    bool setDetLvl(double targetVolts, const char* point);
    /// The logger's output at this detector voltage, or kFailedSearch.
    double loggerV(double targetVolts, const char* point);
    void detSettled();
};
