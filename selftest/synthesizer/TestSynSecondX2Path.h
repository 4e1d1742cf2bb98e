#pragma once

#include "framework/registry/Routine.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"

/// Reads the level and its slope across the bypass of the second doubler and, where the instrument goes beyond 3 GHz,
/// across the doubler's own bands.
class TestSynSecondX2Path : public Routine {
public:
    explicit TestSynSecondX2Path(FirmwareInterface* fi) : Routine{fi, 308, "Second x2 Multiplier Path"} {}

    int run() override;

private:
    void recordBypassBand(Pass& pass, const BoxTemperature& box);
    void recordDoubledBands(Pass& pass, const BoxTemperature& box);
    double measureFreqBand(double hz);
};
