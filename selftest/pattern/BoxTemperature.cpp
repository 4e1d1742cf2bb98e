/*
 * Turns the sensor's voltage into degrees, 0.383 V being 38.3 C, and derives correction terms from
 * the distance to a reference temperature.
 */
#include "selftest/pattern/BoxTemperature.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"

namespace {

constexpr double kDegreesPerVolt = 100.0;

} // namespace

BoxTemperature BoxTemperature::measure(FirmwareInterface& fi, double referenceCelsius)
{
    const double celsius = readCelsius(fi);
    logText(MEDIUM, "Measured box temperature is %f C.\n", celsius);
    return {celsius, referenceCelsius};
}

BoxTemperature BoxTemperature::measureWithShortLine(FirmwareInterface& fi, double referenceCelsius)
{
    return fromSensorVolts(readPoint(fi, kSensor), referenceCelsius);
}

BoxTemperature BoxTemperature::fromSensorVolts(double volts, double referenceCelsius)
{
    const double celsius = kDegreesPerVolt * volts;
    logText(MEDIUM, "\nBox temp is %f C.\n", celsius);
    return {celsius, referenceCelsius};
}

double BoxTemperature::readCelsius(FirmwareInterface& fi)
{
    return kDegreesPerVolt * readPoint(fi, kSensor);
}

// At 49.3 C with a reference of 38.3 C, +0.233 gives 11 * 0.233 / 55, about 0.047. The test for 0
// is needed because a NaN temperature times 0 would still be NaN.
double BoxTemperature::term(double coefficient) const
{
    constexpr double kRangeDegrees = 55.0;
    // A broken sensor must not fail the records that do not depend on it.
    return coefficient == 0.0 ? 0.0 : (m_celsius - m_referenceCelsius) * coefficient / kRangeDegrees;
}
