#pragma once

#include "framework/registry/Routine.h"

/// Reads the internal I and Q signals at the ends of each channel's main, gain and auxiliary DACs.
class TestOxbIQDacs : public Routine {
public:
    explicit TestOxbIQDacs(FirmwareInterface* fi) : Routine{fi, 802, "I & Q Dacs "} {}

    int run() override;

private:
    void initBox() const;
};
