#pragma once

#include "simulator/circuits/Backplane.h"

namespace sim {

/// The main board's analog rails and its temperature sensor, and the attenuator's supplies, LED and protection.
class Supplies {
public:
    explicit Supplies(Backplane& backplane);
};

} // namespace sim
