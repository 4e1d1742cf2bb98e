#pragma once

#include "framework/registry/Routine.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"

#include <cstdint>

/// Checks the high-band modulator's driver with the loop open: its range, its switches, and what each of its DACs and
/// each bit of its gain latch does to the current.
class TestMwAlcModulationHb : public Routine {
public:
    explicit TestMwAlcModulationHb(FirmwareInterface* fi) : Routine{fi, 1104, "ALC Modulation HB"} {}

    int run() override;

private:
    void recordRange(Pass& pass, const BoxTemperature& box);
    void recordSwitches(Pass& pass, const BoxTemperature& box);
    void recordDacSteps(Pass& pass, const BoxTemperature& box);
    void recordGainSteps(Pass& pass, const BoxTemperature& box);

    void setModLatches(int levelDac, int modGain, int64_t offsetDac, int64_t linDac);
    double readModCurrent();
    double settledModCurrent();
    void ModISettled();

    /// Steers the high-band detector to -0.75 V.
    bool setDetOutput();
    /// Gives the current that it reached, or kFailedSearch.
    double setModCurrent(double targetCurrent);
};
