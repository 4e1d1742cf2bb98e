#pragma once

#include "framework/registry/Routine.h"

/// Follows the DDS through the AM depth DAC and the linear and exponential shapers to the level loop's reference.
class TestModAMToAlc : public Routine {
public:
    explicit TestModAMToAlc(FirmwareInterface* fi) : Routine{fi, 507, "AM To ALC"} {}

    int run() override;

private:
    /// Gives the test point at which AM joins the reference.
    const char* initTest();
};
