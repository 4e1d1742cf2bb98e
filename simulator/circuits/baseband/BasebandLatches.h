#pragma once

#include "simulator/circuits/Backplane.h"

#include <array>

namespace sim {

/// Indexes what the baseband board has once for each channel.
enum IqChannel { kI, kQ };

/// The registers of the baseband board's signal path.
struct BasebandLatches {
    struct Channel {
        Latch& data; ///< two's complement
        Latch& gainDac;
        Latch& auxDac;
        Latch& auxNegative;
        Latch& modulatorOffsetDac;
        Latch& commonModeDac; ///< of the external output
    };

    explicit BasebandLatches(Backplane& backplane);

    Latch& routing;
    /// The multiplier, two's complement with 16384 for 1: I out = A I + B Q, and Q out = C I + D Q.
    std::array<Latch*, 4> coefficients;
    std::array<Channel, 2> channels;

    Latch& internalDisabled;
    Latch& externalDisabled;
    Latch& externalCalSwitch;
    Latch& commonModeFine;

    Latch& prelevelDac;
    Latch& loBiasDac;
    Latch& quadratureDac;
    Latch& filter;
};

} // namespace sim
