#pragma once

#include "simulator/circuits/baseband/IqPaths.h"
#include "simulator/circuits/baseband/Prelevel.h"

namespace sim {

/// The IQ modulator with its low-pass filters and output detector, and the switch that leads the RF past them.
class IqModulator final : public SignalSource {
public:
    struct Imbalance {
        std::array<double, 2> offsetVolts; ///< by IqChannel, as seen from the inputs
        double gain;                       ///< I is 1 + gain times as strong as it should be, Q 1 - gain times
        double quadratureDegrees;
    };

    static constexpr double kDegreesPerQuadratureCode = 20.0 / 65536.0;

    IqModulator(Backplane& backplane, BasebandLatches& latches, const IqPaths& paths, const Prelevel& prelevel,
                const SignalSource& input);

    Spectrum output() const override;

    /// The modulator's own errors at the present frequency, before any DAC corrects them.
    Imbalance imbalance() const;

private:
    struct Line {
        double atOneGhz;
        double perGhz;
    };

    static Line errorLine(Backplane& backplane, const std::string& name);

    Spectrum modulated() const;
    double conversionGain() const;
    double filterGain() const;
    double detectorVolts() const;
    void selectFilter();

    const Backplane& m_backplane;
    BasebandLatches& m_latches;
    const IqPaths& m_paths;
    const Prelevel& m_prelevel;
    const SignalSource& m_input;
    Line m_iOffsetMv;
    Line m_qOffsetMv;
    Line m_gain;
    Line m_quadratureDegrees;
};

} // namespace sim
