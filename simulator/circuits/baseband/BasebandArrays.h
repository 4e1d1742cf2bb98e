#pragma once

#include "simulator/circuits/Backplane.h"

#include <set>
#include <string>
#include <vector>

namespace sim {

/// The calibration arrays of the IQ modulator, and the service commands that bring back their defaults. They leave
/// the factory neutral: nothing is corrected until the adjustments have run.
class BasebandArrays {
public:
    explicit BasebandArrays(Backplane& backplane);

    /// What the array in effect holds for a frequency, straight between the points of the IQ grid and level beyond.
    double at(const std::string& name, double hz) const;

private:
    void reloadDefaults();

    CalArrayStore& m_arrays;
    std::set<std::string> m_defaultedOnBoard;
};

} // namespace sim
