#pragma once

#include "simulator/circuits/Backplane.h"
#include "simulator/circuits/Signal.h"

namespace sim {

/// Brings the nominal drive to the set power, as a level loop and an attenuator without errors would.
class IdealLeveller final : public SignalSource {
public:
    IdealLeveller(const Backplane& backplane, const SignalSource& input) : m_backplane{backplane}, m_input{input} {}

    Spectrum output() const override
    {
        return amplified(m_input.output(), m_backplane.rfOn() ? fromDb(m_backplane.powerDbm()) : 0.0);
    }

private:
    const Backplane& m_backplane;
    const SignalSource& m_input;
};

} // namespace sim
