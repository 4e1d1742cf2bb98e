#pragma once

#include "framework/registry/Routine.h"

/// Checks that the reverse-power protection has not tripped.
class TestAttenRppTrip : public Routine {
public:
    explicit TestAttenRppTrip(FirmwareInterface* fi) : Routine{fi, 603, "RPP Trip Status"} {}

    int run() override;
};
