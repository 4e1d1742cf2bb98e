#pragma once

#include "framework/registry/Routine.h"

/// Has the instrument put the results of the IQ calibration back to their defaults.
class CalIqFactoryRestore final : public Routine {
public:
    explicit CalIqFactoryRestore(FirmwareInterface* fi);

    int run() override;
};
