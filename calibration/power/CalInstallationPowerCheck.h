#pragma once

#include "framework/registry/Routine.h"
#include "framework/remote/PowerMeter_Meas.h"

/// 101: checks the output level at the centre of every synthesizer band and, through the IQ modulator, of every filter
/// band of the baseband board. It changes no calibration data and ends like a self-test.
class CalInstallationPowerCheck : public Routine {
public:
    explicit CalInstallationPowerCheck(FirmwareInterface* fi);

    /// 1 for a pass, else 0.
    int run() override;

    virtual bool setupPMForAdjustment(PowerMeter_Meas& meter);
    virtual bool setupDUTForAdjustment();

    /// True when at least one point was judged, all passed and no abort came.
    virtual bool powerCheckForTORKBands(PowerMeter_Meas& meter);
    virtual bool powerCheckForOxbellineBands(PowerMeter_Meas& meter);

    /// The level to set, in dBm, and the tolerance either side of it, in dB.
    virtual double getPower(double hz, bool baseband);
    virtual double getLimit(double hz, bool baseband);

private:
    bool checkAllBands(PowerMeter_Meas& meter, bool baseband);
    bool checkBands(PowerMeter_Meas& meter, const char* edgeArray, double finalEdgeHz, bool baseband);
    bool checkPoint(PowerMeter_Meas& meter, double hz, bool baseband);
};
