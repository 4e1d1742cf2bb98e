#pragma once

#include "simulator/circuits/Backplane.h"

namespace sim {

/// The frequency reference: a 100 MHz oscillator, locked through a fractional divider to the internal reference
/// oscillator, and the multipliers behind it.
class Reference {
public:
    explicit Reference(Backplane& backplane);

private:
    double lockVolts() const;
    double settlingRate() const;
    bool locked() const;

    const Latch& m_control;
    const Latch& m_divider;
    const Latch& m_gainAndBandwidth;
    const Latch& m_oscillatorDac;
    double m_nf = 0.0;
    double m_tuneVolts = 0.0;
};

} // namespace sim
