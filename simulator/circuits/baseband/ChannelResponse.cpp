#include "simulator/circuits/baseband/ChannelResponse.h"

#include <numbers>

namespace sim {

using std::numbers::pi;

ChannelResponse::ChannelResponse(Backplane& backplane, const Prelevel& prelevel, const SignalSource& modulator)
    : m_prelevel{prelevel},
      m_modulator{modulator},
      m_rfRippleDb{backplane.error("rf_ripple_db")},
      m_pathRippleDb{backplane.error("i_ripple_db"), backplane.error("q_ripple_db")},
      m_qDelayPs{backplane.error("q_delay_ps")}
{}

Spectrum ChannelResponse::output() const
{
    Spectrum spectrum = m_modulator.output();
    if (m_prelevel.inPath()) {
        for (Tone& tone : spectrum) {
            tone.milliwatts *= fromDb(rfRippleDb(tone.hz));
        }
    }
    return spectrum;
}

/// A standing wave on the cable to the main board.
double ChannelResponse::rfRippleDb(double hz) const
{
    constexpr double kPeriodHz = 230e6;
    return m_rfRippleDb * std::sin(2.0 * pi * hz / kPeriodHz);
}

/// The reconstruction filters are flat near DC, and farthest from it in the middle of their passband.
std::complex<double> ChannelResponse::pathGain(IqChannel channel, double hz) const
{
    constexpr double kPassbandHz = 60e6;
    const double dB = m_pathRippleDb[channel] * std::pow(std::sin(pi * hz / kPassbandHz), 4);
    return std::sqrt(fromDb(dB)) * delayed(hz, channel == kQ ? m_qDelayPs : 0.0);
}

std::complex<double> delayed(double hz, double picoseconds)
{
    return std::polar(1.0, -2.0 * pi * hz * picoseconds * 1e-12);
}

} // namespace sim
