#pragma once

#include "simulator/circuits/Backplane.h"

#include <cmath>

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

/// Of a 12-bit DAC.
inline uint32_t nearestCode(double code)
{
    return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(code, 0.0), 4095.0)));
}

/// Of a 12-bit DAC: -1 to just under +1.
inline double fromMidScale(const Latch& dac)
{
    return (dac.code() - 2048) / 2048;
}

} // namespace sim
