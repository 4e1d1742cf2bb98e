#pragma once

#include "simulator/circuits/Backplane.h"
#include "simulator/circuits/Signal.h"

#include <map>

namespace sim {

/// The user's flatness correction: while it is on, the level rises by the table's value at the set frequency.
/// A preset switches it off and keeps the table.
class UserFlatness final : public SignalSource {
public:
    UserFlatness(Backplane& backplane, const SignalSource& input);

    Spectrum output() const override;

    /// Hz to dB. It starts as a user would leave it before the calibration: frequencies, each with 0 dB.
    std::map<double, double> table;

private:
    double correctionDb(double hz) const;

    const Backplane& m_backplane;
    const SignalSource& m_input;
    bool m_on = false;
};

} // namespace sim
