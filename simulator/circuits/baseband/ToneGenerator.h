#pragma once

#include "simulator/circuits/baseband/Arb.h"
#include "simulator/circuits/baseband/ChannelCorrection.h"
#include "simulator/circuits/baseband/ChannelResponse.h"

#include <map>

namespace sim {

/// The firmware that computes a waveform of test tones and has the ARB play it: a table of evenly spaced tones, or a
/// single one on I or on Q. These are the only signals wide enough to show the response of the two paths, so it is
/// applied here, together with its correction.
class ToneGenerator {
public:
    ToneGenerator(Backplane& backplane, Arb& arb, const ChannelResponse& response, const ChannelCorrection& correction);

private:
    /// The spectrum of I + jQ, by the distance from the carrier.
    using Envelope = std::map<double, std::complex<double>>;

    static Envelope table(const Arguments& arguments);
    static Envelope singleTone(const Arguments& arguments);
    void play(Envelope envelope);
    IqSpectrum lines() const;

    Arb& m_arb;
    const ChannelResponse& m_response;
    const ChannelCorrection& m_correction;
    Envelope m_envelope;
    double m_offsetHz = 0.0;
};

} // namespace sim
