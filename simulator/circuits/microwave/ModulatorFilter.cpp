/*
 * Passes the signal through compressing amplifiers and a filter chosen by frequency, or leaves it
 * alone below the multiplied range. A frequency change writes the supply bits and filter code to
 * the control latch. The output and most of the bias points judge the board by that latch, so a
 * wrong code or a missing supply shows in both. The pulse multiplexer's latch belongs to another
 * board, and here it is only read.
 */
#include "simulator/circuits/microwave/ModulatorFilter.h"

#include "simulator/circuits/microwave/Multiplier.h"

namespace sim {
namespace {

constexpr uint32_t kFilterBits = 0x07;
constexpr uint32_t kSuppliesOn = 0x40;

struct Filter {
    double topHz;
    uint32_t code;
    double driftDb; ///< over the temperature range
};

// The bands go by the frequency ahead of the doubler, so they end at 20 GHz.
constexpr Filter kFilters[] = {{5e9, 1, 0.0}, {7.995e9, 2, 1.6}, {12.795e9, 3, 1.4}, {20e9, 4, 1.1}};

constexpr double kLossDbPerGhz = 0.13;
constexpr double kStopBandDb = 40.0;
constexpr double kOffDb = 80.0;

struct Supply {
    const char* point;
    double volts;
    double driftVolts;
};

constexpr Supply kTwelveVolts{"MW: MODF_0", 11.9, -0.136};
constexpr Supply kNineVolts{"MW: MODF_5", 8.95, 0.0};

/// An amplifier stage, fed through a sensing resistor.
struct Stage {
    const char* point;
    Supply supply;
    double ohms;
    double amps;
};

constexpr Stage kStages[] = {
    {"MW: MODF_1", kNineVolts, 3.025, 0.12},
    {"MW: MODF_2", kTwelveVolts, 2.0, 0.18},
    {"MW: MODF_3", kTwelveVolts, 2.0, 0.24},
    {"MW: MODF_4", kTwelveVolts, 2.0, 0.31},
};

} // namespace

ModulatorFilter::ModulatorFilter(Backplane& backplane, const SignalSource& input)
    : m_backplane{backplane},
      m_input{input},
      m_control{backplane.addLatch("MW: MOD_FILTER", 8)},
      m_pulseMux{backplane.latch("RF: RF_PULSE_MOD_MUX")}
{
    addBiasPoints(backplane);
    // At 12 GHz this writes 0x40 | 3, which is 0x43.
    backplane.frequencySet.subscribe(
        [this] { m_control.write(kSuppliesOn | bandAt(kFilters, undoubledHz(m_backplane.frequencyHz())).code); });
}

Spectrum ModulatorFilter::output() const
{
    Spectrum input = m_input.output();
    if (m_backplane.frequencyHz() < kMultipliedFromHz) {
        return input;
    }
    const double hz = undoubledHz(m_backplane.frequencyHz());
    const Filter& filter = bandAt(kFilters, hz);

    // The amplifiers run in compression: their output moves half a decibel for each at the input.
    double gainDb = -0.5 * toDb(totalMilliwatts(input));
    // The loss counts from 4 GHz: at 12 GHz it is 8 times 0.13, or 1.04 dB.
    gainDb += m_backplane.drift(filter.driftDb) - kLossDbPerGhz * (hz - 4e9) / 1e9;
    // A wrong filter and a missing supply or pulse gate add up, to 120 dB in all.
    if ((m_control.value() & kFilterBits) != filter.code) {
        gainDb -= kStopBandDb;
    }
    if (!powered() || !m_pulseMux.isSet()) {
        gainDb -= kOffDb;
    }
    // The input's power has gone into the gain by now, so the spectrum can be moved from. An input
    // of 4 dBm got a gain of -2 dB for compression and leaves at 2 dBm before the other terms.
    return amplified(std::move(input), fromDb(gainDb));
}

void ModulatorFilter::addBiasPoints(Backplane& backplane)
{
    const auto addSwitched = [&](const char* point, const Supply& supply, double dropVolts) {
        // For the first stage 0.12 A through 3.025 ohms drops 0.363 V, so its point reads 8.587 V.
        // The value is fixed at registration, and only the supply bit is looked at on each
        // reading.
        const double volts = supply.volts + backplane.drift(supply.driftVolts) - dropVolts;
        backplane.addPoint(point, [this, volts] { return powered() ? volts : 0.02; });
    };
    for (const Supply& supply : {kTwelveVolts, kNineVolts}) {
        addSwitched(supply.point, supply, 0.0);
    }
    for (const Stage& stage : kStages) {
        addSwitched(stage.point, stage.supply, stage.ohms * stage.amps);
    }
    backplane.addPoint("MW: MODF_6", -14.9 + backplane.drift(0.067));

    // The switch driver's fault output goes high when no filter draws current.
    backplane.addPoint("MW: MODF_7", [this] {
        const uint32_t code = m_control.value() & kFilterBits;
        // Codes 1 to 4 select a filter. Code 0 and codes 5 to 7 select none and raise the fault
        // output to 4.8 V.
        const bool selected = code >= 1 && code <= std::size(kFilters);
        return selected ? 0.2 + m_backplane.drift(0.034) : 4.8;
    });
}

bool ModulatorFilter::powered() const
{
    return (m_control.value() & kSuppliesOn) != 0;
}

} // namespace sim
