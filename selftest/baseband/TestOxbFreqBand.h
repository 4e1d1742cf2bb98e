#pragma once

#include "framework/registry/Routine.h"

/// Reads the modulator's output at the top of each band, through that band's filter.
class TestOxbFreqBand : public Routine {
public:
    explicit TestOxbFreqBand(FirmwareInterface* fi) : Routine{fi, 904, "BB Board Frequency Band"} {}

    int run() override;

private:
    double measureFreqBand(double frequencyHz) const;
};
