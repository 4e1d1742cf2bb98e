#pragma once

#include "framework/registry/Routine.h"

/// Measures the transmission of the doubler and its three filters, at their edges and in the middle.
class TestMwDblrRfPaths : public Routine {
public:
    explicit TestMwDblrRfPaths(FirmwareInterface* fi) : Routine{fi, 1402, "40GHz Doubler RF Paths"} {}

    int run() override;
};
