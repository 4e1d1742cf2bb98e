#pragma once

#include "simulator/circuits/Backplane.h"

namespace sim {

/// The digital board: its rails, the FPGAs' own registers and the sweep output.
class DigitalBoard {
public:
    explicit DigitalBoard(Backplane& backplane);
};

} // namespace sim
