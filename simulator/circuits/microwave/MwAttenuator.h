#pragma once

#include "simulator/circuits/Signal.h"
#include "simulator/circuits/microwave/MwLevelLatches.h"

namespace sim {

/// The 115 dB step attenuator of a microwave instrument, and how the firmware shares the set power between it and
/// the level loop.
class MwAttenuator final : public SignalSource {
public:
    MwAttenuator(Backplane& backplane, const SignalSource& input, const MwLevelLatches& latches);

    Spectrum output() const override;

private:
    const SignalSource& m_input;
    Latch& m_sections;
};

} // namespace sim
