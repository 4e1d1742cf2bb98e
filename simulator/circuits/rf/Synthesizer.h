#pragma once

#include "simulator/circuits/Backplane.h"
#include "simulator/circuits/Signal.h"

namespace sim {

/// The start of the RF path: one tone, whose 1 mW is the nominal drive of the level loop.
///
///     VCO, 750 to 1500 MHz -> doubler and filter: the loop's frequency -> divider, bypass or second doubler
///
/// An output below 250 MHz is mixed down from 1 GHz higher, and one above 6 GHz is multiplied up.
class Synthesizer final : public SignalSource {
public:
    explicit Synthesizer(Backplane& backplane);

    Spectrum output() const override;

private:
    void followOutputFrequency();
    void tune(double hz);

    double tuningErrorVolts() const;
    uint32_t phaseDetectorBits() const;

    bool doubling() const;
    double pathHz() const;
    double multiplierGain() const;
    double pathGain() const;

    const Backplane& m_backplane;
    Latch& m_pretune;
    Latch& m_loopMux;
    Latch& m_filter;
    Latch& m_divider;
    double m_loopHz = 0.0;
    double m_mixerHz = 0.0;
    double m_multiple = 1.0;
};

} // namespace sim
