#pragma once

#include "calibration/alc/ModDriverAdjustment.h"

/// For RF boards above hardware id 4: finds the bias by secant steps, in turn with the offset, and in each mode apart.
class CalALCModDriverRev2 : public ModDriverAdjustment {
public:
    explicit CalALCModDriverRev2(FirmwareInterface* fi) : ModDriverAdjustment{fi} {}

    /// `readings` receives the integrator's volts `step` codes below the reference, at it and above it. The result is
    /// the first less the last.
    virtual double measureAbusDeltaAtGainSetting(double gain, double, double reference, int step, Dac_Setting& gainDac,
                                                 Dac_Setting& referenceDac, Abus_Meas& abus, double* readings);
    virtual double calibrateALCModOffset(double reference, double start, double frequency, bool& railed,
                                         Dac_Setting& referenceDac, MinimizeOffset_Iteration iteration,
                                         Abus_Meas& abus);
    virtual double calibrateALCModGain(double reference, double start, double frequency, bool& railed,
                                       Dac_Setting& referenceDac, Dac_Setting& gainDac, Abus_Meas& abus);
    /// For a driver that has a linearity DAC: evens the integrator's two slopes, at the bias last found.
    virtual double calibrateALCModLin(double reference, double start, double frequency, bool& railed,
                                      Dac_Setting& referenceDac, Dac_Setting& gainDac, Dac_Setting& linDac,
                                      Abus_Meas& abus);

private:
    struct ModeTexts;
    struct Secant;
    using Readings = std::array<double, 3>;

    bool readArrays(Work& work) override;
    void adjust(Work& work) override;

    bool adjustDigitalMode(Work& work, double percentPerPoint);
    void adjustPoint(Work& work, ModeArrays& mode, int point, const ModeTexts& texts);
    double searchBySecant(const Secant& search, double start, FunctionRef<double(double code, Readings&)> errorAt);
    static void logTable(const Array& chain, const ModeArrays& mode);

    // Of the last gain measurement.
    double m_extremeVolts = 0.0; ///< the mean of the outer two readings
    double m_midVolts = 0.0;
    double m_gainValue = 0.0;
};
