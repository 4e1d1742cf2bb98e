#pragma once

#include "simulator/circuits/Backplane.h"
#include "simulator/circuits/Signal.h"

namespace sim {

/// The path from the level loop to the RF connector. No detector of the instrument sees its level error: an offset,
/// and the ripple of a mismatched line.
class OutputConnector final : public SignalSource {
public:
    OutputConnector(Backplane& backplane, const SignalSource& input);

    Spectrum output() const override;

private:
    const SignalSource& m_input;
    double m_offsetDb;
    double m_rippleDb;
};

} // namespace sim
