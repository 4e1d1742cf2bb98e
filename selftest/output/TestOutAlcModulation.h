#pragma once

#include "framework/registry/Routine.h"
#include "selftest/output/OutputLoop.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"

/// Checks the level modulator's current with the loop open: its extremes in each band, and its response to each DAC.
class TestOutAlcModulation : public Routine {
public:
    explicit TestOutAlcModulation(FirmwareInterface* fi) : Routine{fi, 405, "ALC Modulation"} {}

    int run() override;

private:
    struct Band;

    void recordBand(Pass& pass, const BoxTemperature& box, const Band& band);
    double measureReferenceCurrent();
    void setModLatches(const ModulatorCodes& codes);
    double readModCurrent();
};
