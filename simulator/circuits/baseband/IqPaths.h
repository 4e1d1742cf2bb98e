#pragma once

#include "simulator/circuits/baseband/Arb.h"

namespace sim {

/// The analog baseband. In each channel the main DAC, scaled by the gain DAC and shifted by the auxiliary DAC, feeds
/// the external output and a summing node. The node also takes the external input and the modulator's offset DAC, and
/// drives the modulator. All voltages are those of the true side of a differential pair.
class IqPaths {
public:
    static constexpr double kModulatorOffsetCodesPerVolt = 62100.0;

    IqPaths(Backplane& backplane, const BasebandLatches& latches, const Arb& arb);

    /// At the modulator's inputs, in volts. The first line is the one at 0 Hz, and the only one there.
    IqSpectrum output() const;

private:
    struct Errors {
        double dacOffsetVolts;
        double gainDacBow; ///< relative, at mid-scale
        double inputOffsetVolts;
        double inputLoading; ///< the relative change of the node's gain when the external input is switched in
        double outputOffsetVolts;
        double outputGain; ///< relative
    };

    void addChannel(Backplane& backplane, IqChannel channel);
    double dacGain(IqChannel channel) const;
    double dacOffsetVolts(IqChannel channel) const;
    double nodeGain(IqChannel channel) const;
    double nodeOffsetVolts(IqChannel channel) const;
    double internalVolts(IqChannel channel) const;
    double externalVolts(IqChannel channel, double side) const;

    const Backplane& m_backplane;
    const BasebandLatches& m_latches;
    const Arb& m_arb;
    std::array<Errors, 2> m_errors{};
};

} // namespace sim
