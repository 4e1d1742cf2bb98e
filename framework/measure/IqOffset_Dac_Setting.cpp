/*
 * Splits a signed offset into a magnitude and a sign, written to separate latches.
 */
#include "framework/measure/IqOffset_Dac_Setting.h"

#include "framework/support/Latches.h"

#include <cmath>

void IqOffset_Dac_Setting::applySetting(double value)
{
    if (!isApplicable(value)) {
        return;
    }
    const bool isQ = std::strcmp(getSettingName(), bb::IQ_Q_OFFSET_DAC) == 0;
    // For example, -12.7 within the limits becomes -12: magnitude 12, polarity 1.
    const double code = std::trunc(clipped(value)) + 0.0; // the sum turns -0 into 0
    writeCode(std::abs(code));
    m_fi->setLatch(isQ ? bb::IQ_Q_OFFSET_POLARITY : bb::IQ_I_OFFSET_POLARITY, code < 0.0 ? 1 : 0);
    setSetting(code);
}
