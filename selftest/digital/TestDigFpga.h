#pragma once

#include "framework/registry/Routine.h"

/// Proves the bus to each of the three FPGAs by patterns on its test register.
class TestDigFpga : public Routine {
public:
    explicit TestDigFpga(FirmwareInterface* fi) : Routine{fi, 101, "Digital FPGA Checks"} {}

    int run() override;

private:
    static bool fpgaComm(int which);
    static bool refFpgaComm();
};
