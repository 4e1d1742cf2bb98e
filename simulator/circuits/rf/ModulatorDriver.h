#pragma once

#include "simulator/circuits/rf/OutputLatches.h"

#include <vector>

namespace sim {

/// The main board's level modulator and its driver, which sums the integrator, the offset and bias DACs and the
/// level reference. More bias passes more RF and flattens the response to the reference. With the right bias and
/// offset, the reference alone sets the level and the integrator rests at 0 V.
///
/// The firmware sets both DACs from their arrays at every change of frequency. The factory values are nominal; the
/// right ones differ by the profile's errors.
class ModulatorDriver {
public:
    static constexpr double kMaxGainDb = 30.0;

    ModulatorDriver(Backplane& backplane, const OutputLatches& latches, double ptatVolts);

    /// What the driver asks of the modulator; 0 dB brings the nominal drive to the reference's mid-scale level.
    double gainDb(double integratorVolts, double referenceDb) const;
    /// The inverse.
    double integratorVolts(double gainDb, double referenceDb) const;
    double milliamperes(double gainDb) const;

    // What an adjustment has to find. The offset is that for the nominal drive.
    double rightBias(double hz) const;
    double rightOffset(double hz) const;

private:
    double gainErrorDb(double hz) const;
    double dbPerVolt() const;
    void applyArrays() const;

    Backplane& m_backplane;
    const OutputLatches& m_latches;
    double m_ptatVolts;
    double m_biasError;
    double m_biasRipple;
    double m_gainErrorDb;
    double m_gainRippleDb;
};

} // namespace sim
