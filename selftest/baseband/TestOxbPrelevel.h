#pragma once

#include "framework/registry/Routine.h"

/// Reads the loop that levels the modulator's LO at three codes of its reference DAC.
class TestOxbPrelevel : public Routine {
public:
    explicit TestOxbPrelevel(FirmwareInterface* fi) : Routine{fi, 901, "Prelevel DAC"} {}

    int run() override;

private:
    void initBox() const;
};
