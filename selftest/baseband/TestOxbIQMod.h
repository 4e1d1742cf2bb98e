#pragma once

#include "framework/registry/Routine.h"

/// Nulls the modulator's carrier, and then reads its output with each sign of I alone and of Q alone.
class TestOxbIQMod : public Routine {
public:
    explicit TestOxbIQMod(FirmwareInterface* fi) : Routine{fi, 903, "IQ Modulation"} {}

    int run() override;

private:
    void setupOxbelline(double frequencyHz) const;
    /// `channel` is 'I' or 'Q'.
    void pseudoMinOxbRf(char channel) const;
};
