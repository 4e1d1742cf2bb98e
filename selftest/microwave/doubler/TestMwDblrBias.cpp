/*
 * Measures the supplies of the doubler's bias board, the voltage and current of its amplifier
 * stages, and the doubler bias switched off and on. The supply test leaves the switched supply on
 * and passes its voltage to the stage test, which derives the currents from it, so the order of
 * the three steps matters. The board revision decides whether a fifth stage is measured and which
 * record numbers are used.
 */
#include "selftest/microwave/doubler/TestMwDblrBias.h"

#include "framework/support/Latches.h"
#include "selftest/microwave/BiasSwitch.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/MwRecord.h"
#include "selftest/pattern/LoggedReading.h"
#include "selftest/pattern/SavedState.h"

namespace {

// Both switches are bits of this one latch, so saving it covers them both.
constexpr std::array latchList{mw::FORTY_DOUBLER};

constexpr LoggedReading kReading{.delayMsec = 50, .sampling = {Averages{200}, PeriodUsec{100}}};
// Bit 3 of the latch. From 0x48, turning off leaves 0x40 and turning on gives 0x48 again, so the
// doubler bias in bit 6 is not disturbed.
constexpr BiasSwitch kSupply{.latch = mw::FORTY_DOUBLER, .offMask = 0xF7, .onBits = 0x08};
constexpr BiasSwitch kDoublerBias{.latch = mw::FORTY_DOUBLER, .offMask = 0xBF, .onBits = 0x40};

/// Boards above revision 0 have a fifth stage, on the test point that carried the reference.
bool hasFifthStage()
{
    return CalTestUtils::getOfRev("MW") > 0;
}

struct Stage {
    const char* point;
    // Of the resistor between the switched supply and the stage: a drop of 0.05 V across 5/3 ohms
    // is 30 mA.
    double ohms;
    MwRecord voltage;
    MwRecord current;
    bool fifth = false;

    // The host is asked for the revision only for the fifth stage.
    bool fitted() const { return !fifth || hasFifthStage(); }
};

// A pair in braces holds the coefficients for revision 0 and for later boards. The fifth stage
// needs one value, as revision 0 does not have it, and its record numbers follow those of the
// doubler bias.
constexpr Stage kStages[] = {
    {"MW: DBL40_4", 5.0 / 3.0, {4, "VDD1 Bias Voltage", 0.101}, {8, "VDD1 Bias Current (mA)", {5.8, 4.0}}},
    {"MW: DBL40_5", 5.0 / 3.0, {5, "VDD2 Bias Voltage", 0.101}, {9, "VDD2 Bias Current (mA)", {6.0, 4.5}}},
    {"MW: DBL40_6", 5.0 / 3.0, {6, "VDD3 Bias Voltage", 0.101}, {10, "VDD3 Bias Current (mA)", {5.8, 5.2}}},
    {"MW: DBL40_7", 5.0 / 3.0, {7, "VDD4 Bias Voltage", 0.101}, {11, "VDD4 Bias Current (mA)", {5.7, 4.0}}},
    {"MW: DBL40_1", 1.2347, {14, "VDD5 Bias Voltage", 0.101}, {15, "VDD5 Bias Current (mA)", 2.1}, true},
};

/// Gives the voltage of the switched supply when it is on.
double recordSupplies(Pass& pass, FirmwareInterface& fi, const BoxTemperature& box)
{
    pass.record(0, "-6VREG", box.term(0.02), [&] { return readAbus(fi, "MW: DBL40_0", kReading); });
    // On later boards this point belongs to the fifth stage, and recordStages reads it.
    if (CalTestUtils::getOfRev("MW") == 0) {
        pass.record(1, "-2.2VREF", [&] { return readAbus(fi, "MW: DBL40_1", kReading); });
    }
    pass.record(2, "+V906SW (Off)", [&] {
        kSupply.turnOff(fi, 200);
        return readAbus(fi, "MW: DBL40_2", kReading);
    });
    // On comes after off because the stages are measured next and need this supply. The value
    // returned is without the temperature term, like the stage voltages it is compared with.
    return pass.record(3, "+V906SW (On)", box.term(0.111), [&] {
        kSupply.turnOn(fi, 50);
        return readAbus(fi, "MW: DBL40_2", kReading);
    });
}

void recordStages(Pass& pass, FirmwareInterface& fi, const BoxTemperature& box, double supplyVolts)
{
    std::array<double, std::size(kStages)> volts{};
    for (std::size_t i = 0; i < volts.size(); ++i) {
        if (const Stage& stage = kStages[i]; stage.fitted()) {
            volts[i] = stage.voltage.take(pass, box, [&] { return readAbus(fi, stage.point, kReading); });
        }
    }
    // A second loop keeps the voltage records together ahead of the currents, which are calculated
    // from the stored voltages without new readings. A stage that is not fitted is skipped in
    // both, so its initial 0 V is not used.
    for (std::size_t i = 0; i < volts.size(); ++i) {
        if (const Stage& stage = kStages[i]; stage.fitted()) {
            stage.current.take(pass, box, [&] { return stageMilliamps(supplyVolts, volts[i], stage.ohms); });
        }
    }
}

void recordDoublerBias(Pass& pass, FirmwareInterface& fi, const BoxTemperature& box)
{
    // Number 12 on revision 0 and 16 on later boards, while the record for the bias switched on is
    // 13 on both.
    const MwRecord off{hasFifthStage() ? 16 : 12, "Doubler Bias Off", {0.336, 0.0}};
    off.take(pass, box, [&] {
        kDoublerBias.turnOff(fi, 50);
        return readAbus(fi, "MW: DBL40_3", kReading);
    });
    pass.record(13, "Doubler Bias On", box.term(0.363), [&] {
        kDoublerBias.turnOn(fi, 50);
        return readAbus(fi, "MW: DBL40_3", kReading);
    });
}

} // namespace

int TestMwDblrBias::run()
{
    // Declared outside the passes, so the latch is held for restoring until the whole run is over.
    const SavedLatches saved{latchList};

    return runPasses(*this, [&](Pass& pass) {
        m_fi->setOutputFrequency(4e9);
        // Read anew in each pass, so the temperature terms follow a box that warms up.
        const auto box =
            BoxTemperature::fromSensorVolts(readAbus(*m_fi, BoxTemperature::kSensor, kReading), kMwReferenceCelsius);

        const double supplyVolts = recordSupplies(pass, *m_fi, box);
        recordStages(pass, *m_fi, box, supplyVolts);
        recordDoublerBias(pass, *m_fi, box);
    });
}
