#pragma once

#include "framework/registry/Routine.h"

/// Proves the SPI bus by patterns on a register in each of two devices behind it.
class TestOxbSpiBus : public Routine {
public:
    explicit TestOxbSpiBus(FirmwareInterface* fi) : Routine{fi, 703, "SPI Bus Test"} {}

    int run() override;

private:
    static bool spiBusCheck();
};
