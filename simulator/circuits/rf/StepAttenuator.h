#pragma once

#include "simulator/circuits/Signal.h"
#include "simulator/circuits/rf/OutputLatches.h"

namespace sim {

/// The main board's attenuator, and the firmware's division of the set power between it and the level reference.
class StepAttenuator final : public SignalSource {
public:
    StepAttenuator(Backplane& backplane, const OutputLatches& latches, const SignalSource& input);

    Spectrum output() const override;

private:
    void applyPower();

    Backplane& m_backplane;
    const OutputLatches& m_latches;
    const SignalSource& m_input;
    bool m_automatic = true; ///< when off, the attenuator stays as it is and the reference alone follows the power
    int m_chosenDb = 0;
};

} // namespace sim
