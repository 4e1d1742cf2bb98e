#pragma once

#include "framework/registry/Routine.h"
#include "selftest/output/OutputLoop.h"

/// Checks the log amplifier's slope at a high, a middle and a low level of the detector, and its rise over the range.
class TestOutAlcLogger : public Routine {
public:
    explicit TestOutAlcLogger(FirmwareInterface* fi) : Routine{fi, 407, "ALC Logger"} {}

    int run() override;

private:
    void setModLatches(const ModulatorCodes& codes);
    /// The log amplifier's output with the detector at `targetVolts`, or kFailedSearch.
    double alcLoggerTest(double targetVolts);
};
