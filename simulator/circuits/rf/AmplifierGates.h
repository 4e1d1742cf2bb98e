#pragma once

#include "simulator/circuits/Backplane.h"

namespace sim {

/// The gate voltages at which the bias circuits hold the main board's output amplifiers.
class AmplifierGates {
public:
    explicit AmplifierGates(Backplane& backplane);
};

} // namespace sim
