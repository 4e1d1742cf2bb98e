#pragma once

#include "simulator/circuits/Backplane.h"
#include "simulator/circuits/Signal.h"

namespace sim {

/// The start of the RF path: one tone at the set frequency. Its 1 mW is the nominal drive of the level loop.
class Carrier final : public SignalSource {
public:
    explicit Carrier(const Backplane& backplane) : m_backplane{backplane} {}

    Spectrum output() const override { return {{m_backplane.frequencyHz(), 1.0}}; }

private:
    const Backplane& m_backplane;
};

} // namespace sim
