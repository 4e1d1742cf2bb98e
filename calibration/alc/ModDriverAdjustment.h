#pragma once

#include "calibration/CalArrayNames.h"
#include "framework/measure/Abus_Meas.h"
#include "framework/measure/Dac_Setting.h"
#include "framework/measure/MinimizeOffset_Iteration.h"
#include "framework/registry/Routine.h"
#include "framework/remote/PowerMeter_Meas.h"
#include "framework/support/CalArray.h"
#include "framework/support/FunctionRef.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

#include <optional>

/// What the two revisions of the ALC modulator-driver adjustment share.
///
/// The driver feeds the level reference forward to the modulator, and the loop's integrator makes up what is left.
/// So the offset is right when the integrator rests at 0 V, and the bias (the arrays call it gain) is right when a
/// step of the reference does not move it.
class ModDriverAdjustment : public Routine {
public:
    /// Always 0.
    int run() override;
    virtual bool setupForAdjustment(PowerMeter_Meas meter);

protected:
    static constexpr int kMostPoints = 500;
    static constexpr int kReferenceStep = 500;
    static constexpr double kDacMiddle = 2048.0;
    static constexpr double kDacTop = 4095.0;

    using Array = CalArray<kMostPoints>;

    /// The driver is set up apart for plain and for IQ-modulated signals.
    struct ModeArrays {
        Array gain;
        Array offset;
        Array midReference;
    };

    struct Arrays {
        Array chain{rf_array::RF_CHAIN_INDEX};
        ModeArrays analog{Array{rf_array::ALC_MOD_GAIN}, Array{rf_array::ALC_MOD_OFFSET_ANALOG},
                          Array{rf_array::ALC_REF_DAC_MIDV_ANALOG}};
        ModeArrays digital{Array{rf_array::ALC_MOD_GAIN_DIGITAL}, Array{rf_array::ALC_MOD_OFFSET_DIGITAL},
                           Array{rf_array::ALC_REF_DAC_MIDV_DIGITAL}};
        Array midPower{rf_array::ALC_REF_DAC_MIDV_POWER};
    };

    /// Remembers a reading that was no number, which a search would take for just another miss.
    class Integrator final : public Abus_Meas {
    public:
        explicit Integrator(FirmwareInterface* fi);
        double makeMeas() override;
        bool gaveNoNumber() const { return m_gaveNoNumber; }

    private:
        bool m_gaveNoNumber = false;
    };

    /// What one run works with.
    struct Work : Arrays {
        Work(FirmwareInterface* fi, bool hasBaseband);

        const bool baseband;
        double maxHz = 0.0;
        Integrator integrator;
        Dac_Setting biasDac;
        Dac_Setting offsetDac;
        Dac_Setting referenceDac;
        MinimizeOffset_Iteration offsetSearch;
    };

    /// How a revision words the end of an offset null.
    struct NullReport {
        const char* railedText;
        DiagnosticFlagsEnum firstReading;
        DiagnosticFlagsEnum secondReading;
    };

    explicit ModDriverAdjustment(FirmwareInterface* fi);

    void fail() { m_passed = false; }
    /// Fails the adjustment with the banner.
    void fail(const char* where, const char* why);

    void switchOutputOn();
    /// False, having failed the adjustment, when the instrument refused.
    bool enterDigitalMode();

    /// Tunes to each frequency of the chain in range and calls `adjust`, which returns false to give up. The result is
    /// how many were visited; nothing, and the adjustment has failed, when the results must not be written.
    std::optional<int> sweepChain(Work& work, double percentPerPoint, FunctionRef<bool(int point)> adjust);
    /// Writes `count` elements of each result, as many as the firmware's arrays hold: the host refuses an array that
    /// is stored with another length, and the adjustment then fails.
    void writeResults(const Work& work, const Array& digitalGains, int count);
    static CalTestUtils::Column column(const Array& array) { return {array.name(), array.values().data()}; }

    static bool isRailed(double volts);
    /// Never writes an element that was not read.
    static bool writeFirst(const char* name, const Array& values, int count);
    /// The integrator's reading with the reference at `code`.
    double readAtReference(double code, int waitMsec, Dac_Setting& referenceDac, Abus_Meas& abus);
    /// Does not apply `start`: the first reading is taken with the DAC as it stands. Gives the search's error flag.
    static int searchOffset(MinimizeOffset_Iteration& iteration, Abus_Meas& abus, double start, double desiredVolts);
    /// The offset to keep: the one found, or `start` when the loop has railed, which fails the adjustment.
    double acceptOffset(MinimizeOffset_Iteration& iteration, Abus_Meas& abus, double start, bool& railed,
                        const NullReport& report);

private:
    /// Leaves the chain in Hz. Without the baseband board the digital arrays may be missing.
    virtual bool readArrays(Work& work) = 0;
    virtual void adjust(Work& work) = 0;

    bool m_passed = true;
};
