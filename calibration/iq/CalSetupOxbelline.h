#pragma once

#include "framework/registry/Routine.h"

/// Gives the baseband board its IQ grid, and each array that follows the grid its starting values.
class CalSetupOxbelline final : public Routine {
public:
    explicit CalSetupOxbelline(FirmwareInterface* fi);

    int run() override;

private:
    static bool writeDefaults(bool restored);

    /// In kHz.
    static void fillFrequencyIndexArray(double* frequencies, int& count);
    static void fillTargetRmsArray(double* data, int count);
    static void fillPrelevelArray(double* data, int count);
    /// Leaves `frequencies` in Hz.
    static void fillVbloArray(double* data, double* frequencies, int count);
};
