#pragma once

#include "framework/registry/Routine.h"

/// Reads the tuning voltage of the 100 MHz oscillator while it is locked to the internal reference.
class TestRefTuningVoltage : public Routine {
public:
    explicit TestRefTuningVoltage(FirmwareInterface* fi) : Routine{fi, 203, "100MHz Tuning Voltage (Internal Ref)"} {}

    int run() override;

private:
    /// 0 selects the internal reference, and the low bandwidth.
    double setupAndMeasure(int refSel, int bwSel);
};
