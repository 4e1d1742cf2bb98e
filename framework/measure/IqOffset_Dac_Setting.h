#pragma once

#include "framework/measure/Dac_Setting.h"

/// The I or Q offset DAC: a magnitude latch and a polarity latch. The resolution is not applied, and readSetting()
/// sees the magnitude alone. Any name but the Q DAC's uses the I polarity latch.
class IqOffset_Dac_Setting : public Dac_Setting {
public:
    using Dac_Setting::Dac_Setting;

    void applySetting(double value) override;
};
