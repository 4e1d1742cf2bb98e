#pragma once

#include "simulator/circuits/rf/Modulation.h"
#include "simulator/circuits/rf/OutputLatches.h"

namespace sim {

/// The level that the main board's loop is to hold. Like the log amplifier's output, its voltage is proportional to
/// temperature, so that a code stands for the same level at any.
class LevelReference {
public:
    static constexpr double kDbPerCode = 0.01;
    static constexpr double kMidScaleDbm = 5.0; ///< ahead of the attenuator

    LevelReference(Backplane& backplane, const OutputLatches& latches, const Modulation& modulation);

    /// Relative to mid-scale.
    double db() const { return volts() / m_voltsPerDb; }

    /// The reference of the loop's DACs.
    double ptatVolts() const { return m_ptatVolts; }

private:
    double volts() const;

    Backplane& m_backplane;
    const OutputLatches& m_latches;
    const Modulation& m_modulation;
    double m_ptatVolts;
    double m_voltsPerDb;
};

} // namespace sim
