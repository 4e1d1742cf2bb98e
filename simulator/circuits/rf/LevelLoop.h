#pragma once

#include "simulator/circuits/Signal.h"
#include "simulator/circuits/rf/LevelDetector.h"
#include "simulator/circuits/rf/LevelReference.h"
#include "simulator/circuits/rf/ModulatorDriver.h"

namespace sim {

/// The main board's level (ALC) loop: modulator, output amplifier, power clamp and the integrator between the log
/// amplifier and the modulator's driver. It acts on the total power of its input and settles at once.
///
/// Closed, the integrator goes where the level equals the reference, or to a rail. Open, it is cut off from the
/// driver and shows the difference between the two, positive for too little RF.
class LevelLoop final : public SignalSource {
public:
    static constexpr double kRailVolts = 13.0;
    static constexpr double kOpenLoopVoltsPerDb = 3.0;

    LevelLoop(Backplane& backplane, const OutputLatches& latches, const LevelReference& reference,
              const ModulatorDriver& driver, const LevelDetector& detector, const SignalSource& input);

    Spectrum output() const override;

private:
    // Levels are in dB relative to that of the reference's mid-scale.
    double driveDb() const;
    double saturationDb() const;
    double clampDb() const;
    double wantedDb() const;
    double modulatorDb() const;
    double unclampedDb() const;
    double levelDb() const;

    bool isHeld() const;
    double integratorVolts() const;
    double closedLoopVolts() const;
    double clampVolts() const;

    Backplane& m_backplane;
    const OutputLatches& m_latches;
    const LevelReference& m_reference;
    const ModulatorDriver& m_driver;
    const LevelDetector& m_detector;
    const SignalSource& m_input;
    double m_heldVolts = 0.0;
};

} // namespace sim
