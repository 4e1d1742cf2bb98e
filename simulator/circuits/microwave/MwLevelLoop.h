#pragma once

#include "simulator/circuits/Signal.h"
#include "simulator/circuits/microwave/MwDetectors.h"
#include "simulator/circuits/microwave/MwModulators.h"
#include "simulator/circuits/rf/Modulation.h"

namespace sim {

/// The level loop of the microwave level board. The reference drives the modulators directly, and an integrator adds
/// whatever makes the logged level equal to it. The loop is much faster than any reading, so it is always at rest.
class MwLevelLoop final : public SignalSource {
public:
    static constexpr double kLevelCodesPerDb = 1000.0;
    static constexpr double kLevelCodeAtZeroDbm = 30000.0;

    MwLevelLoop(Backplane& backplane, const SignalSource& input, OutputLatches& mainBoard,
                const MwLevelLatches& latches, const Modulation& modulation);

    Spectrum output() const override;

private:
    void addPoints(Backplane& backplane);

    double amDb() const;
    double referenceDbm() const;
    double demandDbm(double integrator) const;
    double demandDbm() const { return demandDbm(integratorVolts()); }
    double limited(double milliwatts) const;
    double unlimitedMilliwatts() const;
    double milliwatts() const { return limited(unlimitedMilliwatts()); }

    bool integrating() const;
    double integratorVolts() const;
    double balanceVolts() const;

    const Backplane& m_backplane;
    const SignalSource& m_input;
    const OutputLatches& m_mainBoard;
    const MwLevelLatches& m_latches;
    const Modulation& m_modulation;
    MwModulators m_modulators;
    MwDetectors m_detectors;
    double m_heldVolts = 0.0;
};

} // namespace sim
