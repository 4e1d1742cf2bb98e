#pragma once

#include "simulator/circuits/microwave/MwLevelLatches.h"
#include "simulator/circuits/rf/OutputLatches.h"

namespace sim {

/// The two PIN modulators of a microwave instrument with their exponential drivers, and the amplifiers behind them.
/// Below 3.2 GHz the main board's series diode sets the level, and passes more with more current; from there up it is
/// the modulator-filter's shunt diodes, which pass less.
///
/// The demand is what the loop asks for: with the DACs at their working points, the level in dBm that results.
class MwModulators {
public:
    MwModulators(const Backplane& backplane, const OutputLatches& mainBoard, const MwLevelLatches& latches)
        : m_backplane{backplane}, m_mainBoard{mainBoard}, m_latches{latches}
    {}

    /// Of the demand, for each volt on the main board's offset DAC.
    static constexpr double kDbPerOffsetVolt = 13.0;

    /// Of the band in use, as a power ratio.
    double gain(double demandDbm) const;

    double lowBandMilliamps(double demandDbm) const;
    double lowBandDriveVolts(double demandDbm) const;
    double highBandMilliamps(double demandDbm) const;
    double highBandDriveVolts(double demandDbm) const;

private:
    double lowBandGain(double demandDbm) const;
    double lowBandDriveDbm(double demandDbm) const;
    double highBandGain(double demandDbm) const;
    double highBandAttenuationDb(double demandDbm) const;

    const Backplane& m_backplane;
    const OutputLatches& m_mainBoard;
    const MwLevelLatches& m_latches;
};

} // namespace sim
