#pragma once

#include "framework/registry/Routine.h"

/// Has the firmware test the ARB's page addressing and each of its memories.
class TestOxbMemory : public Routine {
public:
    explicit TestOxbMemory(FirmwareInterface* fi) : Routine{fi, 706, "Memory Test"} {}

    int run() override;

private:
    static bool pageAddressingTest(int page, bool on, int& failures);
};
