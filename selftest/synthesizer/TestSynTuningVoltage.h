#pragma once

#include "framework/registry/Routine.h"

/// Measures the VCO's tuning curve. With the pretune DAC at 0 the integrator has to supply the whole voltage.
class TestSynTuningVoltage : public Routine {
public:
    explicit TestSynTuningVoltage(FirmwareInterface* fi) : Routine{fi, 303, "Synthesizer VCO Tuning Voltage"} {}

    int run() override;

private:
    double measureTuneVoltage(double vcoHz);
};
