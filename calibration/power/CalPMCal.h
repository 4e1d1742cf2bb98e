#pragma once

#include "calibration/power/MeterAdjustment.h"

/// 104 and 106: has the meter calibrate its sensor against its own 50 MHz reference.
class CalPMCal : public MeterAdjustment {
public:
    explicit CalPMCal(FirmwareInterface* fi);
    CalPMCal(FirmwareInterface* fi, SystemAdjustmentsEnum number);

    int run() override;

private:
    bool calibrateSensor(PowerMeter_Meas& meter);
};
