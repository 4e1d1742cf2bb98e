#pragma once

#include "simulator/circuits/Backplane.h"
#include "simulator/circuits/Signal.h"

#include <algorithm>

namespace sim {

/// From here up the RF comes through the multiplier and the modulator-filter; below, it bypasses them.
inline constexpr double kMultipliedFromHz = 3.2e9;
/// Above this they work at half the output frequency, and the doubler follows them.
inline constexpr double kDoubledAboveHz = 20e9;

inline double undoubledHz(double outputHz)
{
    return outputHz > kDoubledAboveHz ? outputHz / 2 : outputHz;
}

/// The first of a filter bank's bands that reaches up to the frequency, else the last.
template <class Band, std::size_t Count>
const Band& bandAt(const Band (&bands)[Count], double hz)
{
    return *std::find_if(bands, bands + Count - 1, [=](const Band& band) { return hz <= band.topHz; });
}

/// The 20 GHz multiplier: a step attenuator, a switch to the input detector or to one of seven bands, a second step
/// attenuator and the output detector. The bands above 10 GHz have an amplifier of variable gain as well.
class Multiplier final : public SignalSource {
public:
    Multiplier(Backplane& backplane, const SignalSource& input);

    Spectrum output() const override;

private:
    double inputGainDb() const;
    double outputGainDb() const;
    double detected(double voltsAtOneMilliwatt, double gainDb) const;

    const Backplane& m_backplane;
    const SignalSource& m_input;
    Latch& m_firstAttenuator;
    Latch& m_secondAttenuator;
    Latch& m_gainDac;
    Latch& m_switch;
};

} // namespace sim
