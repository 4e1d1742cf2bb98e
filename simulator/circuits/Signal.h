#pragma once

#include <cmath>
#include <vector>

namespace sim {

struct Tone {
    double hz;
    double milliwatts;
};

using Spectrum = std::vector<Tone>;

/// A stage of the RF path. Each takes the stage before it as its input.
class SignalSource {
public:
    /// What leaves the stage now.
    virtual Spectrum output() const = 0;

protected:
    ~SignalSource() = default;
};

inline double fromDb(double dB)
{
    return std::pow(10.0, dB / 10.0);
}

/// No signal at all gives a very low level, not minus infinity.
inline double toDb(double powerRatio)
{
    return 10.0 * std::log10(powerRatio + 1e-20);
}

inline double totalMilliwatts(const Spectrum& spectrum)
{
    double total = 0.0;
    for (const Tone& tone : spectrum) {
        total += tone.milliwatts;
    }
    return total;
}

inline Spectrum amplified(Spectrum spectrum, double powerGain)
{
    for (Tone& tone : spectrum) {
        tone.milliwatts *= powerGain;
    }
    return spectrum;
}

} // namespace sim
