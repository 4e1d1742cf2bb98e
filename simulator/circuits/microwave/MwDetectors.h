#pragma once

#include "simulator/circuits/microwave/MwLevelLatches.h"

namespace sim {

/// The two diode detectors of a microwave instrument, and what the level board does with their voltages: the logger
/// and the power limiter. Every level is that at the coupler, ahead of the attenuator.
class MwDetectors {
public:
    enum class Band { Low, High };

    MwDetectors(const Backplane& backplane, const MwLevelLatches& latches) : m_backplane{backplane}, m_latches{latches}
    {}

    /// The test point behind the detector's preamplifier.
    double volts(Band band, double milliwatts) const;

    /// The level that the logger makes of it, which is the true one while its three DACs are at mid-scale.
    double loggedDbm(double milliwatts) const;

    /// How much of this level the limiter takes away.
    double limitingDb(double milliwatts) const;
    double limiterVolts(double milliwatts) const;

private:
    double sensitivity(Band band) const;
    double rectifiedVolts(Band band, double milliwatts) const;

    const Backplane& m_backplane;
    const MwLevelLatches& m_latches;
};

} // namespace sim
