#pragma once

#include "framework/registry/Routine.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"

#include <cstdint>

/// Checks the low-band modulator's driver of a microwave instrument with the loop open: its range in both bands, and
/// what each of its three DACs does to the current.
class TestMwAlcModulationLb : public Routine {
public:
    explicit TestMwAlcModulationLb(FirmwareInterface* fi) : Routine{fi, 405, "ALC Modulation LB"} {}

    int run() override;

private:
    void recordRange(Pass& pass, const BoxTemperature& box);
    void recordSteps(Pass& pass, const BoxTemperature& box);

    void setModLatches(int levelDac, int64_t biasDac, int64_t offsetDac);
    double settledModCurrent(int levelDac, int64_t biasDac, int64_t offsetDac);
    void ModISettled();
    double readModCurrent();
    double readModVoltage();
};
