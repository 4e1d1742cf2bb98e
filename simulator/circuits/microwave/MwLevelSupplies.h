#pragma once

#include "simulator/circuits/Backplane.h"

namespace sim {

/// The rails and references of the microwave level board.
class MwLevelSupplies {
public:
    static constexpr double kNegativeReferenceVolts = -10.01;

    explicit MwLevelSupplies(Backplane& backplane);
};

} // namespace sim
