#pragma once

#include "framework/registry/Routine.h"

/// Checks that the synthesizer's loop can be opened, and that closed it makes up for the pretune DAC's whole span.
class TestSynPretuneDac : public Routine {
public:
    explicit TestSynPretuneDac(FirmwareInterface* fi) : Routine{fi, 302, "Pretune DAC"} {}

    int run() override;

private:
    double openLoopCheck();
    double pretuneDacTest();
    double integratorAt(int pretuneDac);
};
