/*
 * Reads the modulator-filter board's fixed supply, its two switched supplies off and on, the bias
 * voltages of four stages, and the switch-fault point at one frequency per path. The supply
 * readings taken with the switch on are kept and combined with the stage voltages to give the bias
 * currents. The supplies must therefore be recorded first, and must be left on for the bias
 * readings that follow.
 */
#include "selftest/microwave/modfilter/TestMwModFltrBias.h"

#include "framework/support/Hardware.h"
#include "framework/support/Latches.h"
#include "selftest/microwave/BiasSwitch.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/MwRecord.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{mw::MOD_FILTER};

/// One switch serves both supplies.
constexpr BiasSwitch kSupplies{.latch = mw::MOD_FILTER, .offMask = 0xB7, .onBits = 0x40};

// dischargeMsec is the time given to turnOff before the off reading; too short a wait would catch
// the rail while it is still falling.
struct SwitchedSupply {
    const char* point;
    int dischargeMsec;
    MwRecord off;
    MwRecord on;
};

constexpr SwitchedSupply kTwelveVolts{"MW: MODF_0", 350, {1, "+12VSW (Off)"}, {2, "+12VSW (On)", 0.136}};
constexpr SwitchedSupply kNineVolts{"MW: MODF_5", 300, {3, "+9VSW (Off)"}, {4, "+9VSW (On)"}};

struct SwitchFault {
    double hz;
    MwRecord record;
};

/// One frequency in each filter.
constexpr SwitchFault kFilterFaults[] = {
    {4e9, {13, "SW_Fault @4GHz", -0.034}},
    {6e9, {14, "SW_Fault @6GHz", -0.034}},
    {9e9, {15, "SW_Fault @9GHz", -0.034}},
    {16e9, {16, "SW_Fault @16GHz", -0.034}},
};
// Kept apart from the filter table because it is recorded only when the frequency option includes
// the doubler.
constexpr SwitchFault kDoublerPathFault{22e9, {17, "SW_Fault @22GHz", -0.036}};

/// Gives the supply's voltage when it is on.
double recordSupply(Pass& pass, FirmwareInterface& fi, const BoxTemperature& box, const SwitchedSupply& supply)
{
    // Off comes before on, so the function ends with the supply on, as the later bias records
    // need.
    supply.off.take(pass, box, [&] {
        kSupplies.turnOff(fi, supply.dischargeMsec);
        return readPoint(fi, supply.point);
    });
    return supply.on.take(pass, box, [&] {
        kSupplies.turnOn(fi, 100);
        return readPoint(fi, supply.point);
    });
}

void recordSwitchFault(Pass& pass, FirmwareInterface& fi, const BoxTemperature& box, const SwitchFault& fault)
{
    fault.record.take(pass, box, [&] {
        // The frequency picks the path under test, so it is set inside the record, with 10 ms to
        // settle before the fault point is read.
        fi.setOutputFrequency(fault.hz);
        fi.delayMsec(10);
        return readPoint(fi, "MW: MODF_7");
    });
}

} // namespace

int TestMwModFltrBias::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [&](Pass& pass) {
        const bool hasDoubler = CalTestUtils::getFrequencyOption() >= kLowestDoublerOption;
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, kMwReferenceCelsius);
        const auto recordPoint = [&](const MwRecord& record, const char* point) {
            return record.take(pass, box, [&] { return readPoint(*m_fi, point); });
        };

        recordPoint({0, "MODF -15VF1", -0.067}, "MW: MODF_6");
        const double v12 = recordSupply(pass, *m_fi, box, kTwelveVolts);
        // The shared switch takes the 12 V supply down and up again here too. v12 was read
        // earlier, but both supplies are on when this returns.
        const double v9 = recordSupply(pass, *m_fi, box, kNineVolts);

        const double vd1 = recordPoint({5, "VD1 Bias Voltage"}, "MW: MODF_1");
        const double vd2 = recordPoint({6, "VD2 Bias Voltage", 0.127}, "MW: MODF_2");
        const double vd3 = recordPoint({7, "VD3 Bias Voltage", 0.127}, "MW: MODF_3");
        const double vd4 = recordPoint({8, "VD4 Bias Voltage", 0.127}, "MW: MODF_4");
        // The first stage is reckoned from the 9 V supply and the other three from the 12 V
        // supply, so mixing up v9 and v12 would give plausible but wrong currents.
        pass.record(9, "VD1 Bias Current (mA)", [&] { return stageMilliamps(v9, vd1, 3.025); });
        pass.record(10, "VD2 Bias Current (mA)", [&] { return stageMilliamps(v12, vd2, 2.0); });
        pass.record(11, "VD3 Bias Current (mA)", [&] { return stageMilliamps(v12, vd3, 2.0); });
        pass.record(12, "VD4 Bias Current (mA)", [&] { return stageMilliamps(v12, vd4, 2.0); });

        for (const SwitchFault& fault : kFilterFaults) {
            recordSwitchFault(pass, *m_fi, box, fault);
        }
        // Instruments without the doubler end at record 16.
        if (hasDoubler) {
            recordSwitchFault(pass, *m_fi, box, kDoublerPathFault);
        }
    });
}
