#pragma once

#include "framework/registry/Routine.h"

/// Reads the output of the FM source multiplexer for each of its internal sources.
class TestModFMOutput : public Routine {
public:
    explicit TestModFMOutput(FirmwareInterface* fi) : Routine{fi, 503, "FM Output"} {}

    int run() override;
};
