#pragma once

#include "framework/registry/Routine.h"
#include "selftest/output/OutputLoop.h"
#include "selftest/pattern/LevelLoopSteps.h"

/// Checks the level loop's integrator with the loop closed: blanking, its answer to a known step, and its hold.
class TestOutAlcIntegrator : public Routine {
public:
    explicit TestOutAlcIntegrator(FirmwareInterface* fi) : Routine{fi, 410, "ALC Integrator"} {}

    int run() override;

private:
    void setModLatches(const ModulatorCodes& codes);
    /// The integrator's calculated change less its measured one, or kFailedSearch when the DAC has no room for the
    /// step.
    double alcIntegratorTest(OffsetStep direction);
    /// Leaves the integrator held.
    double alcIntHoldTest(OffsetStep direction);
};
