#pragma once

#include "framework/measure/Dac_Setting.h"

/// A DAC that disturbs the ALC loop: the integrator's gate-hold latch is 0 while the code changes, and 1 afterwards.
class Alc_Dac_Setting : public Dac_Setting {
public:
    using Dac_Setting::Dac_Setting;

    void applySetting(double value) override;
};
