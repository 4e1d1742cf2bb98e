#pragma once

#include "simulator/circuits/baseband/Prelevel.h"

#include <complex>

namespace sim {

/// How the modulated signal's path departs from flat: ripple over the RF frequency behind the IQ modulator, ripple over
/// the bandwidth of the I and of the Q path, and a delay of Q against I.
class ChannelResponse final : public SignalSource {
public:
    ChannelResponse(Backplane& backplane, const Prelevel& prelevel, const SignalSource& modulator);

    Spectrum output() const override;

    double rfRippleDb(double hz) const;
    /// In amplitude, at a baseband frequency of either sign.
    std::complex<double> pathGain(IqChannel channel, double hz) const;

private:
    const Prelevel& m_prelevel;
    const SignalSource& m_modulator;
    double m_rfRippleDb;
    std::array<double, 2> m_pathRippleDb; ///< by IqChannel
    double m_qDelayPs;
};

/// What a delay does to a line of a spectrum.
std::complex<double> delayed(double hz, double picoseconds);

} // namespace sim
