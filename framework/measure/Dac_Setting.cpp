#include "framework/measure/Dac_Setting.h"

#include "framework/support/Numbers.h"

#include <cmath>

void Dac_Setting::applySetting(double value)
{
    if (isApplicable(value)) {
        const double code = quantised(value);
        writeCode(code);
        setSetting(code);
    }
}

double Dac_Setting::readSetting()
{
    return adopt(m_fi->readLatch(getSettingName()));
}

void Dac_Setting::writeCode(double code)
{
    // A latch is an unsigned word, whose upper half an int reaches only as negative numbers.
    const double asSigned = code >= 0x1p31 ? std::trunc(code) - 0x1p32 : code;
    m_fi->setLatch(getSettingName(), static_cast<uint32_t>(toInt(asSigned)));
}
