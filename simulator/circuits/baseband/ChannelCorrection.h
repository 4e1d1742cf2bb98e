#pragma once

#include "simulator/circuits/baseband/BasebandLatches.h"

#include <complex>

namespace sim {

/// The stored skew and channel corrections, as the generator applies them to its signal. The skew always applies; the
/// magnitudes only while the channel correction is on. The phase arrays are kept, but no instrument here sees a phase.
class ChannelCorrection {
public:
    explicit ChannelCorrection(Backplane& backplane);

    // Both in amplitude, at a frequency of either sign from the carrier.
    double rfGain(double offsetHz) const;
    std::complex<double> pathGain(IqChannel channel, double hz) const;

private:
    struct Settings {
        bool on = false;
        bool rfIncluded = true;
        bool basebandIncluded = true;
    };

    void defineArrays();
    /// Straight between the points that the index array gives, and level beyond them.
    double magnitudeAt(const std::string& indexName, const std::string& name, double hz) const;

    Backplane& m_backplane;
    Settings m_settings;
};

} // namespace sim
