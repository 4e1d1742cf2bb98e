#pragma once

#include "simulator/circuits/Backplane.h"
#include "simulator/circuits/Signal.h"

namespace sim {

/// The 40 GHz doubler and its bias board: amplifier stages on one switched supply, the doubler itself and three
/// switched filters. Up to 20 GHz it is bypassed and switched off.
class Doubler final : public SignalSource {
public:
    Doubler(Backplane& backplane, const SignalSource& input);

    Spectrum output() const override;

private:
    void addBiasPoints(Backplane& backplane);
    bool isOn(uint32_t bit) const { return (m_control.value() & bit) != 0; }

    const Backplane& m_backplane;
    const SignalSource& m_input;
    Latch& m_control;
};

} // namespace sim
