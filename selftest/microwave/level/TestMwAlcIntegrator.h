#pragma once

#include "framework/registry/Routine.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/LevelLoopSteps.h"
#include "selftest/pattern/Pass.h"

/// Checks the microwave loop's integrator: railed, blanked, zeroed, against a known error, and held.
class TestMwAlcIntegrator : public Routine {
public:
    explicit TestMwAlcIntegrator(FirmwareInterface* fi) : Routine{fi, 1112, "ALC Integrator"} {}

    int run() override;

private:
    void recordOpenLoop(Pass& pass, const BoxTemperature& box);
    void recordClosedLoop(Pass& pass, const BoxTemperature& box);
    void recordHeld(Pass& pass, const BoxTemperature& box);

    /// The calculated less the measured response to a step of the offset DAC, or kFailedSearch.
    double alcIntegratorTest(OffsetStep direction);
    /// How far the held integrator follows a large step of the offset DAC.
    double alcIntHoldTest(OffsetStep direction);
    /// How far it moves in six seconds of hold, plus `term`. The hold stays on.
    double holdDrift(double term);
    void detSettled();
};
