#pragma once

#include "framework/registry/Routine.h"

/// Proves the bus to the interface FPGA by patterns on its scratchpad.
class TestOxbIntFpga : public Routine {
public:
    explicit TestOxbIntFpga(FirmwareInterface* fi) : Routine{fi, 702, "Interface FPGA Checks"} {}

    int run() override;

private:
    static bool fpgaComm();
};
