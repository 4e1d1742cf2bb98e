#pragma once

#include "simulator/circuits/Backplane.h"

namespace sim {

/// The registers of the main board's output section. Every instrument has them; one with the microwave assembly
/// levels its output there, and leaves most of these without effect.
struct OutputLatches {
    explicit OutputLatches(Backplane& backplane);

    Latch& attenuator;
    Latch& bandSelect; ///< bit 2 leads the RF through the baseband board
    Latch& modulationPath;
    Latch& pulseMux; ///< 1 holds the pulse modulator on; 0 leaves it to the pulse input, which idles low

    Latch& amEnable; ///< 1 linear, 2 exponential
    Latch& amInputDac;
    Latch& referenceDac;
    Latch& temperatureDac;

    Latch& biasDac;
    Latch& offsetDac;

    Latch& detectorBandwidth;
    Latch& detectorOffsetDac;
    Latch& bulkResistanceDac;
    Latch& logOffsetDac;

    Latch& notBlanked;
    Latch& notHeld;
    Latch& holdMux;
    Latch& openLoop;
    Latch& rfOn;
    Latch& speedUp;

    Latch* powerLimitDac; ///< null on the boards before hardware id 5
};

} // namespace sim
