#include "simulator/circuits/microwave/MwAttenuator.h"

#include "simulator/circuits/microwave/MwLevelLoop.h"

#include <algorithm>

namespace sim {
namespace {

constexpr double kStepDb = 5.0;
constexpr double kMostSteps = 23.0;

// The low four bits switch sections of 5, 10, 20 and 40 dB, and the fifth a second one of 40 dB.
constexpr uint32_t kFifthSection = 0x10;
constexpr uint32_t kFifthSectionSteps = 8;

uint32_t codeOf(uint32_t steps)
{
    return steps < kFifthSectionSteps ? steps : kFifthSection | (steps - kFifthSectionSteps);
}

uint32_t stepsOf(uint32_t code)
{
    return code % kFifthSection + (code >= kFifthSection ? kFifthSectionSteps : 0);
}

} // namespace

MwAttenuator::MwAttenuator(Backplane& backplane, const SignalSource& input, const MwLevelLatches& latches)
    : m_input{input}, m_sections{backplane.addLatch("MW: ATTEN", 5)}
{
    backplane.powerSet.subscribe([&] {
        // The loop works between 0 and 5 dBm for as long as the attenuator has a step to give.
        const double steps = std::clamp(std::ceil(-backplane.powerDbm() / kStepDb), 0.0, kMostSteps);
        const double levelDbm = backplane.powerDbm() + steps * kStepDb;
        m_sections.write(codeOf(static_cast<uint32_t>(steps)));
        latches.levelDac.write(
            std::lround(MwLevelLoop::kLevelCodeAtZeroDbm + MwLevelLoop::kLevelCodesPerDb * levelDbm));
    });
}

Spectrum MwAttenuator::output() const
{
    return amplified(m_input.output(), fromDb(-kStepDb * stepsOf(m_sections.value())));
}

} // namespace sim
