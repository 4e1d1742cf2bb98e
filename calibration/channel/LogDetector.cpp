/*
 * Turns the detector's voltage into dBm, on a line interpolated from the host's grid and powers
 * and the volts and slopes measured before.
 */
#include "calibration/channel/LogDetector.h"

#include "framework/utils/CalTestUtils.h"

LogDetector::LogDetector(FirmwareInterface* fi) : voltage{fi, "RF: ALC_LOG_DET", 0.0, 10, Averages{1024}, PeriodUsec{1}}
{}

bool LogDetector::load()
{
    const bool gridRead = chainHz.readFrequencies();
    return midVPowerDbm.readAlong(chainHz) && gridRead;
}

double LogDetector::midVPowerAt(double hz) const
{
    return CalTestUtils::interpolateArray(hz, chainHz.values(), midVPowerDbm.values());
}

double LogDetector::measPowerDb(double hz)
{
    const double midDbm = midVPowerAt(hz);
    const double slope = CalTestUtils::interpolateArray(hz, chainHz.values(), voltsPerDb);
    const double midVolts = CalTestUtils::interpolateArray(hz, chainHz.values(), midVVolts);
    // At 0.006 V per dB, 0.012 V above the middle reads as 2 dB more.
    return midDbm + (voltage.makeMeas() - midVolts) / slope;
}
