/*
 * Splits each newly set power between attenuator and reference DAC, and attenuates the input by
 * whatever the attenuator latch holds. output() reads the latch, while applyPower() reckons with
 * m_chosenDb, so a direct write to the latch changes the output without moving the reference.
 */
#include "simulator/circuits/rf/StepAttenuator.h"

#include "simulator/circuits/rf/LevelReference.h"

#include <algorithm>

namespace sim {
namespace {

/// A section is switched in while its bit is clear.
struct Section {
    uint32_t bit;
    int dB;
};

/// In the order in which the firmware takes them.
constexpr Section kSections[] = {{0x20, 40}, {0x08, 40}, {0x10, 20}, {0x04, 10}, {0x40, 10}, {0x02, 5}, {0x80, 5}};

// Takes the largest sections first and clears their bits: 65 dB is 40 + 20 + 5, which gives 0xCD.
// Multiples of 5 up to 130 come out exactly.
uint32_t codeFor(int dB)
{
    uint32_t code = 0xFF;
    for (const Section& section : kSections) {
        if (dB >= section.dB) {
            dB -= section.dB;
            code &= ~section.bit;
        }
    }
    return code;
}

} // namespace

StepAttenuator::StepAttenuator(Backplane& backplane, const OutputLatches& latches, const SignalSource& input)
    : m_backplane{backplane}, m_latches{latches}, m_input{input}
{
    backplane.commands.addSetting("[SOURce]:POWer:ATTenuation:AUTO", m_automatic);
    backplane.presetting.subscribe([this] { m_automatic = true; });
    backplane.powerSet.subscribe([this] { applyPower(); });
}

Spectrum StepAttenuator::output() const
{
    int dB = 0;
    for (const Section& section : kSections) {
        dB += (m_latches.attenuator.value() & section.bit) == 0 ? section.dB : 0;
    }
    return amplified(m_input.output(), fromDb(-dB));
}

void StepAttenuator::applyPower()
{
    const double dbm = m_backplane.powerDbm();
    if (m_automatic) {
        m_chosenDb = 5 * std::clamp(static_cast<int>(std::ceil(-dbm / 5)), 0, 26);
        m_latches.attenuator.write(codeFor(m_chosenDb));
    }
    // For -12 dBm the attenuator takes 15 dB, leaving 3 dBm ahead of it, 2 dB under mid-scale:
    // code 1848.
    const double code = 2048 + (dbm + m_chosenDb - LevelReference::kMidScaleDbm) / LevelReference::kDbPerCode;
    m_latches.referenceDac.write(nearestCode(code));
}

} // namespace sim
