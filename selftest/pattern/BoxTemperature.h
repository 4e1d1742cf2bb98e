#pragma once

#include "framework/host/FirmwareInterface.h"

/// The temperature inside the instrument, read once a pass, and the terms that refer a reading back to the
/// temperature at which its limits hold. That temperature is a test's own; the two in use are not interchangeable.
class BoxTemperature {
public:
    static constexpr const char* kSensor = "RF: ALC_TC";

    BoxTemperature(double celsius, double referenceCelsius) : m_celsius{celsius}, m_referenceCelsius{referenceCelsius}
    {}

    /// Logs "Measured box temperature is ...".
    static BoxTemperature measure(FirmwareInterface& fi, double referenceCelsius);
    /// Logs "Box temp is ...".
    static BoxTemperature measureWithShortLine(FirmwareInterface& fi, double referenceCelsius);
    /// The same, for a test that has read kSensor its own way.
    static BoxTemperature fromSensorVolts(double volts, double referenceCelsius);
    /// Logs nothing.
    static double readCelsius(FirmwareInterface& fi);

    double celsius() const { return m_celsius; }

    /// `coefficient`, with its sign, is the correction over the instrument's whole range of 55 degrees.
    /// 0 stands for a record without a term.
    double term(double coefficient) const;

private:
    double m_celsius;
    double m_referenceCelsius;
};
