#pragma once

#include "framework/registry/Routine.h"

/// Measures the transmission of the modulator-filter's four filters, at their edges and in the middle.
class TestMwModFltrRfPaths : public Routine {
public:
    explicit TestMwModFltrRfPaths(FirmwareInterface* fi) : Routine{fi, 1304, "Mod Filter RF Paths"} {}

    int run() override;
};
