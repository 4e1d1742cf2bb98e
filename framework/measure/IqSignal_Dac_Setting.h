#pragma once

#include "framework/measure/Dac_Setting.h"

/// An I or Q data latch. The limits and the stored value are those of the code, not of the signed sample.
class IqSignal_Dac_Setting : public Dac_Setting {
public:
    using Dac_Setting::Dac_Setting;

    void applySetting(double value) override;

    /// The latches hold 16-bit ones' complement, so a negative sample is offset by 65535, not 65536.
    static constexpr double codeOf(double sample) { return sample < 0.0 ? sample + 65535.0 : sample; }
};
