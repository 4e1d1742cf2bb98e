#pragma once

#include "framework/registry/Routine.h"

/// Asks for the rate of the baseband board's sample clock.
class TestOxb500MHzClk : public Routine {
public:
    explicit TestOxb500MHzClk(FirmwareInterface* fi) : Routine{fi, 704, "BB 500 MHz Clk"} {}

    int run() override;
};
