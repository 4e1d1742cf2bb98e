/*
 * Amplifies the signal above the doubling limit and hands it on untouched up to there. Each
 * frequency change writes one control latch with the supply, the bias and the filter for that
 * band. The output and the bias points read the latch back, so a value written to it later shows
 * up in both until the next frequency change.
 */
#include "simulator/circuits/microwave/Doubler.h"

#include "simulator/circuits/microwave/Multiplier.h"

namespace sim {
namespace {

constexpr uint32_t kFilterBits = 0x03;
constexpr uint32_t kSupplyOn = 0x08;
constexpr uint32_t kBiasOn = 0x40;

struct Filter {
    double topHz;
    uint32_t code;
    double gainDb;
    double driftDb; ///< over the temperature range
};

constexpr Filter kFilters[] = {
    {.topHz = 25.595e9, .code = 1, .gainDb = -0.4, .driftDb = -1.3},
    {.topHz = 31.995e9, .code = 2, .gainDb = -0.7, .driftDb = 0.3},
    {.topHz = 40e9, .code = 3, .gainDb = -0.9, .driftDb = -0.5},
};

constexpr double kOffDb = 60.0;

/// An amplifier stage, fed through a sensing resistor.
struct Stage {
    const char* point;
    double ohms;
    double amps;
};

constexpr Stage kStages[] = {
    {"MW: DBL40_4", 5.0 / 3, 0.15},
    {"MW: DBL40_5", 5.0 / 3, 0.21},
    {"MW: DBL40_6", 5.0 / 3, 0.27},
    {"MW: DBL40_7", 5.0 / 3, 0.33},
};

/// Boards after the first have it on the point that carried the reference.
constexpr Stage kFifthStage{"MW: DBL40_1", 1.2347, 0.4};

} // namespace

Doubler::Doubler(Backplane& backplane, const SignalSource& input)
    : m_backplane{backplane}, m_input{input}, m_control{backplane.addLatch("MW: FORTY_DOUBLER", 8)}
{
    addBiasPoints(backplane);
    backplane.frequencySet.subscribe([this] {
        const double hz = m_backplane.frequencyHz();
        // For 30 GHz this writes 0x08 | 0x40 | 2, which is 0x4A. Up to the limit a 0 switches
        // everything off.
        m_control.write(hz > kDoubledAboveHz ? kSupplyOn | kBiasOn | bandAt(kFilters, hz).code : 0);
    });
}

Spectrum Doubler::output() const
{
    const double hz = m_backplane.frequencyHz();
    if (hz <= kDoubledAboveHz) {
        return m_input.output();
    }
    const Filter& filter = bandAt(kFilters, hz);
    // The filter has to be the one for the present frequency, and supply and bias both have to be
    // on. Failing one of these costs the same 60 dB as failing all.
    const bool passes = isOn(kSupplyOn) && isOn(kBiasOn) && (m_control.value() & kFilterBits) == filter.code;
    return amplified(m_input.output(), fromDb(passes ? filter.gainDb + m_backplane.drift(filter.driftDb) : -kOffDb));
}

void Doubler::addBiasPoints(Backplane& backplane)
{
    const bool firstBoard = backplane.profile.boards.at("MW").revision == 0;
    const auto addSwitched = [&](const char* point, uint32_t bit, double onVolts, double offVolts) {
        // The voltages are copied into the callback because they are locals of this function.
        // Their drift is thus taken once, at registration, and only the latch bit is read live.
        backplane.addPoint(point, [=, this] { return isOn(bit) ? onVolts : offVolts; });
    };
    const double supplyVolts = 9.06 + backplane.drift(-0.111);
    const auto addStage = [&](const Stage& stage) {
        // The point lies behind the sensing resistor, so the stage's current shows as a drop from
        // the supply: 0.15 A through 5/3 ohms takes 0.25 V, leaving 8.81 V of 9.06 V before drift.
        addSwitched(stage.point, kSupplyOn, supplyVolts - stage.ohms * (stage.amps + backplane.drift(-0.005)), 0.02);
    };

    backplane.addPoint("MW: DBL40_0", -6.0 + backplane.drift(-0.02));
    addSwitched("MW: DBL40_2", kSupplyOn, supplyVolts, 0.02);
    for (const Stage& stage : kStages) {
        addStage(stage);
    }
    if (firstBoard) {
        // The reference is a fixed voltage that does not follow the supply bit, unlike the stage
        // that later boards have on this point.
        backplane.addPoint(kFifthStage.point, -2.2);
    } else {
        addStage(kFifthStage);
    }
    // The first board turns the doubler off by biasing it in reverse; later ones ground it.
    addSwitched("MW: DBL40_3", kBiasOn, 3.5 + backplane.drift(-0.363),
                firstBoard ? -1.5 + backplane.drift(-0.336) : 0.02);
}

} // namespace sim
