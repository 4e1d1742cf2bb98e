#pragma once

#include "framework/registry/Routine.h"

#include <optional>

/// Reads the user clock's counter at four sample rates. The module does not list this test.
class TestOxbUserClk : public Routine {
public:
    explicit TestOxbUserClk(FirmwareInterface* fi) : Routine{fi, 707, "User Clock Test"} {}

    int run() override;

private:
    /// True when the test waveform was there before.
    bool initBox();
    bool restoreBox(bool keepWaveform) const;
    /// In MHz.
    double testUserClk(double rateHz) const;

    // Empty when the instrument did not say, and then not put back.
    std::optional<double> m_savedScaling;
    std::optional<double> m_savedRateHz;
};
