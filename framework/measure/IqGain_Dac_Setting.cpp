#include "framework/measure/IqGain_Dac_Setting.h"

#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

namespace {

// The ceiling does not follow maxRange: with a maxRange of 1000, an imbalance of 0.1 asks for 1100
// on I, which becomes 1023, and for 900 on Q.
uint32_t gainCode(double exact)
{
    constexpr int kFullScale = 1023;
    return CalTestUtils::clip(toInt(CalTestUtils::pround(exact, 0)), 0, kFullScale);
}

} // namespace

IqGain_Dac_Setting::IqGain_Dac_Setting(FirmwareInterface* fi, const char* name, double value, double lower,
                                       double upper, double resolution, int maxRange)
    : Dac_Setting{fi, name, value, lower, upper, resolution}, m_maxRange{maxRange}
{}

void IqGain_Dac_Setting::applySetting(double value)
{
    if (isApplicable(value)) {
        const double imbalance = clipped(value);
        m_fi->setLatch(bb::IQ_I_GAIN_DAC, gainCode(getIqGainDacMaxRange() * (1.0 + imbalance)));
        m_fi->setLatch(bb::IQ_Q_GAIN_DAC, gainCode(getIqGainDacMaxRange() * (1.0 - imbalance)));
        setSetting(imbalance);
    }
}
