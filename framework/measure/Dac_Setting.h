#pragma once

#include "framework/measure/Setting.h"

/// A DAC behind the latch that the setting is named after.
class Dac_Setting : public Setting {
public:
    using Setting::Setting;

    void applySetting(double value) override;
    double readSetting() override;

protected:
    /// Writes the whole part of `code` to the setting's latch.
    void writeCode(double code);
};
