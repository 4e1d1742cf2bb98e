#pragma once

#include "simulator/firmware/CommandParser.h"

namespace sim {

/// What the host's bus sees of the power meter or the spectrum analyzer.
struct BenchInstrument {
    CommandParser commands;
    bool plugged = true;
};

} // namespace sim
