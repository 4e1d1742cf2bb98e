#pragma once

#include "simulator/circuits/Backplane.h"

namespace sim {

/// The analog modulation paths at DC: the DDS, the two source multiplexers, the fractional-N loop's FM converters,
/// and the AM input of the level loop. Their latches belong to the output section.
class Modulation {
public:
    explicit Modulation(Backplane& backplane);

    /// What AM adds to the level loop's reference.
    double amDb() const;

private:
    struct Settings {
        bool am = false;
        bool fm = false;
        bool pm = false;
        bool pulse = false;
        double ddsVolts = 0.0;
        double outOfBandGain = 0.5;
    };

    double sourceVolts(int selectShift, double referenceVolts) const;
    double amVolts() const;
    double fmVolts() const;
    double fmAdc() const;

    Backplane& m_backplane;
    Settings m_settings;
};

} // namespace sim
