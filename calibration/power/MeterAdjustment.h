#pragma once

#include "calibration/power/SystemAdjustmentsEnum.h"
#include "framework/registry/Routine.h"
#include "framework/remote/PowerMeter_Meas.h"

#include <optional>

/// The meter as the adjustments use it. Nothing is sent yet.
PowerMeter_Meas makeAdjustmentMeter(FirmwareInterface* fi, Channel channel, TriggerMode trigger, double timeoutSeconds);

/// Opens the channel and sends the settings; true when it opened.
bool connectAndSetUp(PowerMeter_Meas& meter);

/// The steps shared by the adjustments that exist once for each channel of the power meter.
class MeterAdjustment : public Routine {
public:
    virtual bool setupForAdjustment(PowerMeter_Meas& meter);

protected:
    /// How an adjustment's two routines are told apart.
    struct Pair {
        SystemAdjustmentsEnum numberOnB; ///< any other number uses channel A
        const char* nameOnA;
        const char* nameOnB;
    };

    MeterAdjustment(FirmwareInterface* fi, SystemAdjustmentsEnum number, const Pair& pair);
    /// On channel A.
    MeterAdjustment(FirmwareInterface* fi, SystemAdjustmentsEnum number, const char* name);

    void begin();
    /// calTestEnd with no preset, refresh or store.
    void end(bool passed);

    PowerMeter_Meas makeMeter(TriggerMode trigger, double timeoutSeconds) const;

    // These two tell the operator why when they return false.
    bool reachMeter(PowerMeter_Meas& meter);
    bool sensorHasChannel(bool wSeries);
    /// Asks the meter to identify itself. One that is silent counts as the other family.
    static bool isW7700Series();

    /// A dialog with one button, which "FullAutomation" does not suppress.
    void tellOperator(const char* message, const char* button = "DONE");
    /// Leaves the error in the user's queue, for a remote caller.
    void reportVerifyAborted();

    /// Switches the output on, without the user's flatness correction, at its present level, which it returns in dBm.
    static std::optional<double> prepareUncorrectedOutput();
    /// Advances the progress; true, with a line in the log, after an abort.
    static bool abortedAfterPoint(double percent);

private:
    Channel m_channel;
};
