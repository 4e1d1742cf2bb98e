#pragma once

#include "framework/registry/Routine.h"

/// Finds, for each frequency of the IQ grid, the prelevel reference that gives the IQ modulator its proper LO level.
class CalIqPrelevel final : public Routine {
public:
    explicit CalIqPrelevel(FirmwareInterface* fi);

    int run() override;

private:
    bool calibrate(double maxHz);
};
