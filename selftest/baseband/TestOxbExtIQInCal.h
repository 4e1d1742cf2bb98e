#pragma once

#include "framework/registry/Routine.h"
#include "selftest/baseband/BasebandBoard.h"

/// Reads the internal I and Q signals with the external inputs' calibration switch off and on.
class TestOxbExtIQInCal : public Routine {
public:
    explicit TestOxbExtIQInCal(FirmwareInterface* fi) : Routine{fi, 804, "External In IQ Cal"} {}

    int run() override;

private:
    void initBox() const;
    double testExtInCal(const BasebandChannel& channel, Side side, bool switchOn) const;
};
