/*
 * Zeroes a power sensor through its meter once the operator has confirmed the hook-up and the
 * meter has been reached. A declined prompt, an unreachable meter and a finished attempt each
 * close the run in their own branch, so it is ended once.
 */
#include "calibration/power/CalPMZero.h"

#include "framework/utils/CalTestUtils.h"

CalPMZero::CalPMZero(FirmwareInterface* fi) : MeterAdjustment{fi, SENSOR_ZERO_A, "Power Sensor Zero"} {}

CalPMZero::CalPMZero(FirmwareInterface* fi, SystemAdjustmentsEnum number)
    : MeterAdjustment{fi, number, Pair{SENSOR_ZERO_B, "Channel A Sensor Zero", "Channel B Sensor Zero"}}
{}

int CalPMZero::run()
{
    begin();
    auto meter = makeMeter(TRIGGER_CONTINUOUS_ON, 2.0);
    if (!CalTestUtils::prompt(false)) {
        CalTestUtils::calTestEnd(getCalTestParameters(), false, true, true, true);
    } else if (reachMeter(meter)) {
        zeroSensor(meter);
    } else {
        end(false);
    }
    return 1;
}

void CalPMZero::zeroSensor(PowerMeter_Meas& meter)
{
    const bool wSeries = isW7700Series();
    // The channel is checked before zeroing; a mismatch ends the run as failed.
    if (!sensorHasChannel(wSeries)) {
        end(false);
        reportVerifyAborted();
        return;
    }
    if (!wSeries) {
        tellOperator("Verify That the sensor is connected to the Power Meter Reference or the ZRV RF Out");
    }
    CalTestUtils::incPercentComplete(50.0);
    const bool passed = meter.zeroMeter();
    m_fi->disconnectRemote(REMOTE_POWER_METER);
    end(passed);
}
