#pragma once

#include "framework/registry/Routine.h"

/// Proves the bus to the microwave level board's FPGA by patterns on its test register.
class TestMwAlcFpga : public Routine {
public:
    explicit TestMwAlcFpga(FirmwareInterface* fi) : Routine{fi, 1102, "ALC FPGA Checks"} {}

    int run() override;

private:
    static bool fpgaComm();
};
