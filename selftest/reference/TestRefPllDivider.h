#pragma once

#include "framework/registry/Routine.h"

/// Steps the reference loop's fractional divider by 7.5 ppm each way and watches the tuning voltage follow.
class TestRefPllDivider : public Routine {
public:
    explicit TestRefPllDivider(FirmwareInterface* fi) : Routine{fi, 206, "PLL Divider"} {}

    int run() override;

private:
    double measureTuneVolt(double nf);
};
