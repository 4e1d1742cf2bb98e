#pragma once

#include "simulator/circuits/Backplane.h"

namespace sim {

/// The registers of the microwave level board.
struct MwLevelLatches {
    explicit MwLevelLatches(Backplane& backplane);

    Latch& levelDac;
    Latch& amDisabled;

    Latch& detectorOffsetDac;
    Latch& bulkResistanceDac;
    Latch& breakPointDac;

    Latch& limitDac;
    Latch& limitSelect; ///< 1 the low-band detector, 2 the high-band one

    Latch& notBlanked;
    Latch& notHeld;
    Latch& holdMux; ///< 1 also holds the integrator between pulses
    Latch& openLoop;
    Latch& notSpedUp;
    Latch& rfOn;

    // The high-band modulator's driver.
    Latch& offsetDac;
    Latch& linearityDac;
    Latch& gain;
    Latch& driverOn;
    Latch& driverOpen;
};

} // namespace sim
