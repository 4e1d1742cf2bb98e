#pragma once

#include "framework/registry/Routine.h"

/// Reads the modulator's quadrature loop at both ends of its DAC.
class TestOxbQuadDac : public Routine {
public:
    explicit TestOxbQuadDac(FirmwareInterface* fi) : Routine{fi, 902, "Quadrature DAC"} {}

    int run() override;

private:
    void initBox() const;
};
