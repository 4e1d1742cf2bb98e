#pragma once

#include "simulator/circuits/Backplane.h"

namespace sim {

/// The user's commands for frequency, level and RF on or off, and the arrays that tell where the bands change.
class OutputSettings {
public:
    explicit OutputSettings(Backplane& backplane);
};

} // namespace sim
