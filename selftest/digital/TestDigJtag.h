#pragma once

#include "framework/registry/Routine.h"

#include <span>

/// Reads the identification codes along the JTAG chain and compares them with the devices that should be fitted.
class TestDigJtag : public Routine {
public:
    explicit TestDigJtag(FirmwareInterface* fi) : Routine{fi, 102, "JTAG Chain Check"} {}

    int run() override;

private:
    struct Part;

    bool jtagTest();
    uint32_t readId();
    static bool matchJtagPart(uint32_t code, std::span<const Part> parts, int& row);
};
