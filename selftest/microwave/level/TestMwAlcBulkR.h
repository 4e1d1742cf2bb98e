#pragma once

#include "framework/registry/Routine.h"

/// Checks how far the bulk-resistance DAC moves the logger's output, at a level so high that the diode's resistance
/// counts.
class TestMwAlcBulkR : public Routine {
public:
    explicit TestMwAlcBulkR(FirmwareInterface* fi) : Routine{fi, 1109, "ALC Bulk R"} {}

    int run() override;

private:
    double bulkRTest();
};
