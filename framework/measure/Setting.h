#pragma once

#include "framework/host/FirmwareInterface.h"
#include "framework/support/Text.h"

/// One adjustable quantity of the instrument, with its limits and resolution. The base class drives no hardware.
class Setting {
public:
    /// The value is kept as given, even outside the limits.
    Setting(FirmwareInterface* fi, const char* name, double value, double lower, double upper, double resolution);
    virtual ~Setting() = default;

    /// Drives the hardware. Not-a-number is reported and changes nothing.
    virtual void applySetting(double value);
    /// Asks the hardware, and stores the answer.
    virtual double readSetting();

    virtual const char* getSettingName() const { return m_name.c_str(); }
    virtual double getSetting() const { return m_value; }
    virtual double getSettingLowerLimit() const { return m_lower; }
    virtual double getSettingUpperLimit() const { return m_upper; }
    virtual double getSettingResolution() const { return m_resolution; }

    virtual void setSettingName(const char* name) { m_name = Name::copyOf(name); }
    /// Stores the value, held inside the limits; the hardware is left alone.
    virtual void setSetting(double value) { m_value = clipped(value); }
    virtual void setSettingLowerLimit(double lower) { m_lower = lower; }
    virtual void setSettingUpperLimit(double upper) { m_upper = upper; }
    virtual void setSettingResolution(double resolution) { m_resolution = resolution; }

protected:
    double clipped(double value) const;
    /// Clipped, then rounded to the resolution.
    double quantised(double value) const;
    /// Stores and returns what the hardware answered, quantised.
    double adopt(double answer);
    /// False, with a logged error, for not-a-number.
    bool isApplicable(double value) const;

    FirmwareInterface* m_fi;

private:
    using Name = Text<60>;

    Name m_name;
    double m_value;
    double m_lower;
    double m_upper;
    double m_resolution;
};
