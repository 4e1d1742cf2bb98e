#pragma once

#include "simulator/circuits/rf/OutputLatches.h"

namespace sim {

/// The main board's heated detector diode and the log amplifier behind it. Levels are in dB relative to that of the
/// reference's mid-scale; the diode's volts are given without their sign, which is negative.
class LevelDetector {
public:
    LevelDetector(Backplane& backplane, const OutputLatches& latches);

    /// The diode follows the power at low levels and the amplitude at high ones.
    static double diodeVolts(double levelDb);
    static double levelDb(double diodeVolts);

    /// The level as the log amplifier has it: the true one while its two DACs are at mid-scale.
    double loggedDb(double levelDb) const;
    /// The inverse.
    double levelLoggedAs(double loggedDb) const;
    double logVolts(double levelDb) const;

private:
    double offsetVolts() const;
    double kneeVolts() const;

    const OutputLatches& m_latches;
    double m_voltsPerDb;
};

} // namespace sim
