#pragma once

#include "framework/registry/Routine.h"

/// Proves the RF connection from the baseband board to the main board, by the main board's level detector.
class TestOxbRfToTork : public Routine {
public:
    explicit TestOxbRfToTork(FirmwareInterface* fi) : Routine{fi, 905, "RF To Main Board"} {}

    int run() override;

private:
    double testRfToTork() const;
};
