#pragma once

#include "framework/registry/Routine.h"

/// Reads the output of the AM source multiplexer for each of its internal sources.
class TestModAMOutput : public Routine {
public:
    explicit TestModAMOutput(FirmwareInterface* fi) : Routine{fi, 506, "AM Output"} {}

    int run() override;
};
