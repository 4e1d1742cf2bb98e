/*
 * Builds a one-off measurement from the caller's delay and sampling, and logs the voltage before
 * handing it back.
 */
#include "selftest/pattern/LoggedReading.h"

#include "framework/measure/Abus_Meas.h"
#include "framework/utils/CalTestUtils.h"

double readAbus(FirmwareInterface& fi, const char* point, const LoggedReading& how)
{
    const double volts =
        Abus_Meas{&fi, point, 0.0, how.delayMsec, how.sampling.averages, how.sampling.period}.makeMeas();
    logText(MEDIUM, "Measured Abus %s = %f V.\n", point, volts);
    return volts;
}
