#pragma once

#include "calibration/power/MeterAdjustment.h"

/// 103 and 105: has the meter zero its sensor. The instrument keeps nothing but the verdict.
class CalPMZero : public MeterAdjustment {
public:
    explicit CalPMZero(FirmwareInterface* fi);
    CalPMZero(FirmwareInterface* fi, SystemAdjustmentsEnum number);

    int run() override;

private:
    void zeroSensor(PowerMeter_Meas& meter);
};
