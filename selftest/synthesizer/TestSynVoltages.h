#pragma once

#include "framework/registry/Routine.h"

/// Reads the ground and the supply rails of the synthesizer.
class TestSynVoltages : public Routine {
public:
    explicit TestSynVoltages(FirmwareInterface* fi) : Routine{fi, 301, "Synthesizer Voltages"} {}

    int run() override;
};
