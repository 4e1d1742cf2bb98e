#pragma once

#include "framework/registry/Routine.h"

/// Proves the bus to the ARB FPGA by patterns on its LED register.
class TestOxbArbFpga : public Routine {
public:
    explicit TestOxbArbFpga(FirmwareInterface* fi) : Routine{fi, 705, "ARB FPGA Checks"} {}

    int run() override;

private:
    static bool fpgaComm();
};
