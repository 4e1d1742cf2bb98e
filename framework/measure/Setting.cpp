#include "framework/measure/Setting.h"

#include "framework/utils/CalTestUtils.h"

#include <cmath>

Setting::Setting(FirmwareInterface* fi, const char* name, double value, double lower, double upper, double resolution)
    : m_fi{fi}, m_name{Name::copyOf(name)}, m_value{value}, m_lower{lower}, m_upper{upper}, m_resolution{resolution}
{}

void Setting::applySetting(double value)
{
    if (isApplicable(value)) {
        setSetting(quantised(value));
    }
}

double Setting::readSetting()
{
    return adopt(0.0);
}

double Setting::clipped(double value) const
{
    return CalTestUtils::clip(value, getSettingLowerLimit(), getSettingUpperLimit());
}

double Setting::quantised(double value) const
{
    return CalTestUtils::applyResolution(clipped(value), getSettingResolution());
}

double Setting::adopt(double answer)
{
    const double value = quantised(answer);
    setSetting(value);
    return value;
}

bool Setting::isApplicable(double value) const
{
    if (std::isnan(value)) {
        logError("Setting::applySetting", "Value for %s is not a number: not applied.\n", getSettingName());
        return false;
    }
    return true;
}
