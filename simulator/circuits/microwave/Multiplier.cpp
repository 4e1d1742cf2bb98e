/*
 * Models the gain from the input of the multiplier to its output as a sum of decibels: two step
 * attenuators, the switched path, temperature drift and a variable amplifier. Setting a frequency
 * writes the band's nominal codes to all four latches, replacing whatever was there. The output
 * and both detectors then work from the latches, so later changes to them alter the level. Below
 * the multiplied range the signal goes around all this.
 */
#include "simulator/circuits/microwave/Multiplier.h"

namespace sim {
namespace {

struct Band {
    double topHz;
    uint32_t switchCode;
    uint32_t secondCode; ///< the firmware's setting of the second attenuator
    double gainDb;       ///< with both attenuators at kNominalCode and the gain DAC at mid-scale
    double driftDb;      ///< over the temperature range
};

// The second attenuator's code makes up for much of the spread between paths: in the first band
// code 56 adds 4.5 dB, which cancels the -4.5 dB of the path.
constexpr Band kBands[] = {
    {.topHz = 5e9, .switchCode = 0, .secondCode = 56, .gainDb = -4.5, .driftDb = -2.1},
    {.topHz = 6.4e9, .switchCode = 1, .secondCode = 46, .gainDb = 0.8, .driftDb = -3.3},
    {.topHz = 8e9, .switchCode = 2, .secondCode = 47, .gainDb = 0.4, .driftDb = -2.1},
    {.topHz = 10e9, .switchCode = 4, .secondCode = 49, .gainDb = -0.4, .driftDb = -2.1},
    {.topHz = 12.8e9, .switchCode = 5, .secondCode = 34, .gainDb = 8.0, .driftDb = -2.0},
    {.topHz = 16e9, .switchCode = 6, .secondCode = 34, .gainDb = 9.8, .driftDb = -3.2},
    {.topHz = 20e9, .switchCode = 7, .secondCode = 39, .gainDb = 8.1, .driftDb = -5.5},
};

// No band uses this switch code, so the input detector sees the full signal only when the latch is
// written separately.
constexpr uint32_t kToInputDetector = 3;
constexpr uint32_t kNominalCode = 47;
constexpr uint32_t kMidScale = 2048;
constexpr double kIsolationDb = 40.0;

/// An attenuator's code counts half decibels; 63 is no attenuation.
double stepGainDb(const Latch& attenuator)
{
    return 0.5 * (attenuator.code() - kNominalCode);
}

/// 0 dB at mid-scale. The amplifier is all but pinched off at code 0, and has 2 dB left above.
double variableGainDb(const Latch& dac)
{
    // The sum in brackets is an amplitude, hence the factor of 2. Code 0 gives about -21 dB, code
    // 2048 about 0 dB and code 4095 about 1.9 dB.
    return 2.0 * toDb(0.09 + 1.2 * std::tanh(dac.code() / 2060.0));
}

} // namespace

Multiplier::Multiplier(Backplane& backplane, const SignalSource& input)
    : m_backplane{backplane},
      m_input{input},
      m_firstAttenuator{backplane.addLatch("MW: MULT20_ATTEN1", 6)},
      m_secondAttenuator{backplane.addLatch("MW: MULT20_ATTEN2", 6)},
      m_gainDac{backplane.addLatch("MW: MULT20_GAIN_DAC", 12)},
      m_switch{backplane.addLatch("MW: MULT20_SW", 3)}
{
    backplane.addPoint("MW: MULT20_INP", [this] {
        // The 40 dB of isolation cut the voltage a hundredfold, from 0.55 V to 5.5 mV for 1 mW at
        // the detector.
        return detected(0.55, inputGainDb() - (m_switch.value() == kToInputDetector ? 0.0 : kIsolationDb));
    });
    backplane.addPoint("MW: MULT20_OUTP", [this] { return detected(-2.2, outputGainDb()); });

    backplane.frequencySet.subscribe([this] {
        const Band& band = bandAt(kBands, undoubledHz(m_backplane.frequencyHz()));
        m_switch.write(band.switchCode);
        m_firstAttenuator.write(kNominalCode);
        m_secondAttenuator.write(band.secondCode);
        m_gainDac.write(kMidScale);
    });
}

Spectrum Multiplier::output() const
{
    const bool bypassed = m_backplane.frequencyHz() < kMultipliedFromHz;
    // The bypass has a gain of exactly 1, whatever the latches hold.
    return amplified(m_input.output(), bypassed ? 1.0 : fromDb(outputGainDb()));
}

double Multiplier::inputGainDb() const
{
    const bool driven = m_backplane.frequencyHz() >= kMultipliedFromHz;
    // The first attenuator comes ahead of the input detector, so it moves both detectors, while
    // the second moves only the output one.
    return stepGainDb(m_firstAttenuator) + m_backplane.drift(-1.6) - (driven ? 0.0 : kIsolationDb);
}

double Multiplier::outputGainDb() const
{
    const double hz = undoubledHz(m_backplane.frequencyHz());
    const Band& band = bandAt(kBands, hz);
    // A switch code of another band replaces the path's gain by the isolation, but drift,
    // amplifier and attenuators still count.
    const double pathDb = m_switch.value() == band.switchCode ? band.gainDb : -kIsolationDb;
    // The variable amplifier works only above 10 GHz, so up to there the gain DAC has no effect.
    const double amplifierDb = hz > 10e9 ? variableGainDb(m_gainDac) : 0.0;
    return inputGainDb() + pathDb + m_backplane.drift(band.driftDb) + amplifierDb + stepGainDb(m_secondAttenuator);
}

/// Both detectors are driven hard enough to follow the amplitude.
double Multiplier::detected(double voltsAtOneMilliwatt, double gainDb) const
{
    // The square root turns power into amplitude: 6 dB more gain about doubles the voltage. The
    // sign of the first argument gives the detector's polarity.
    return voltsAtOneMilliwatt * std::sqrt(totalMilliwatts(m_input.output()) * fromDb(gainDb));
}

} // namespace sim
