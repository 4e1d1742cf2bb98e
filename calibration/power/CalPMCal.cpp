/*
 * Calibrates a power sensor through its meter: after the operator's confirmation and a successful
 * connection, the meter runs its own calibration and the verdict closes the run.
 */
#include "calibration/power/CalPMCal.h"

#include "framework/utils/CalTestUtils.h"

CalPMCal::CalPMCal(FirmwareInterface* fi) : MeterAdjustment{fi, SENSOR_CAL_A, "Power Sensor Cal"} {}

CalPMCal::CalPMCal(FirmwareInterface* fi, SystemAdjustmentsEnum number)
    : MeterAdjustment{fi, number, Pair{SENSOR_CAL_B, "Channel A Sensor Cal", "Channel B Sensor Cal"}}
{}

int CalPMCal::run()
{
    begin();
    auto meter = makeMeter(TRIGGER_CONTINUOUS_ON, 2.0);
    bool passed = CalTestUtils::prompt(false) && reachMeter(meter);
    if (passed) {
        passed = calibrateSensor(meter);
        m_fi->disconnectRemote(REMOTE_POWER_METER);
    }
    end(passed);
    // A failed calibration also returns 1; end carries the verdict.
    return 1;
}

bool CalPMCal::calibrateSensor(PowerMeter_Meas& meter)
{
    // These sensors pass without any calibration command being sent to the meter.
    if (isW7700Series()) {
        tellOperator("The W7700 series power sensor does not require a 50 MHz calibration", "OK");
        return true;
    }
    CalTestUtils::incPercentComplete(50.0);
    tellOperator("Verify That the sensor is connected to the Power Meter 50 MHz Reference ");
    return meter.calMeter();
}
