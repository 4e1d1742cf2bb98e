#pragma once

#include "calibration/power/MeterAdjustment.h"

/// 102 and 107: fills the user's flatness table, at the frequencies that the user put in it, with the set level less
/// the measured one. The table is the command parser's and no calibration array: points written before a failure stay.
/// The correction is left switched off.
class CalFlatness : public MeterAdjustment {
public:
    explicit CalFlatness(FirmwareInterface* fi);
    CalFlatness(FirmwareInterface* fi, SystemAdjustmentsEnum number);

    int run() override;

private:
    bool correctTable(PowerMeter_Meas& meter);
    bool correctPoint(PowerMeter_Meas& meter, int point, double levelDbm);
    void finish(bool passed);
};
