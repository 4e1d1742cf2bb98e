#pragma once

#include "framework/registry/Routine.h"

/// Checks the DAC that makes up for the detector diode's bulk resistance, by its effect on the log amplifier at a high
/// level.
class TestOutAlcBulkR : public Routine {
public:
    explicit TestOutAlcBulkR(FirmwareInterface* fi) : Routine{fi, 409, "ALC Bulk R"} {}

    int run() override;

private:
    double bulkRTest();
};
