#pragma once

#include "framework/registry/Routine.h"

/// Checks the drive of the attenuator's LED: its voltage and, on later boards, its current.
class TestAttenLed : public Routine {
public:
    explicit TestAttenLed(FirmwareInterface* fi) : Routine{fi, 602, "LED Voltage"} {}

    int run() override;
};
