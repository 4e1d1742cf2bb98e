#pragma once

#include "calibration/alc/ModDriverAdjustment.h"

/// For RF boards up to hardware id 4: walks the bias downhill, and uses it in both modes.
class CalALCModDriver : public ModDriverAdjustment {
public:
    explicit CalALCModDriver(FirmwareInterface* fi) : ModDriverAdjustment{fi} {}

    /// How far the integrator falls, in volts, from `step` codes below the reference to as many above.
    virtual double measureAbusDeltaAtGainSetting(double gain, double reference, int step, Dac_Setting& gainDac,
                                                 Dac_Setting& referenceDac, Abus_Meas& abus);
    double calibrateALCModOffset(double reference, double start, double frequency, bool& railed,
                                 Dac_Setting& referenceDac, MinimizeOffset_Iteration iteration, Abus_Meas& abus);

private:
    struct Findings;

    bool readArrays(Work& work) override;
    void adjust(Work& work) override;

    bool adjustPoint(Work& work, Findings& findings, int point);
    void disableSpeedUp();
    double nullOffset(Work& work, double reference, bool& railed);

    // These two leave the result in the bias DAC and give the error there.
    double searchGain(Work& work, double reference);
    double walkDownhill(Work& work, double reference, double gain);

    static void writeTables(const Work& work, const Findings& findings, int rows);

    double m_frequencyHz = 0.0;
    int m_gainStep = 0; ///< only ever shrinks during a run, so the bias is really searched at the first frequencies
};
