#pragma once

#include "simulator/circuits/Signal.h"
#include "simulator/circuits/baseband/BasebandLatches.h"

namespace sim {

/// The loop that levels the IQ modulator's LO: it turns an attenuator until a detector, whose voltage falls as the LO
/// rises, reads what the reference DAC says.
class Prelevel {
public:
    Prelevel(Backplane& backplane, const BasebandLatches& latches, const SignalSource& input);

    /// Whether the main board leads its RF through the baseband board.
    bool inPath() const;
    /// The frequency in the baseband board: below 250 MHz the output is mixed down from 1 GHz higher.
    double loHz() const;
    /// 1 is the nominal amplitude.
    double loAmplitude() const;

private:
    double referenceVolts() const;
    double idleDetectorVolts() const;
    double detectorVoltsPerAmplitude() const;
    double availableAmplitude() const;
    double driveVolts() const;

    const Backplane& m_backplane;
    const Latch& m_referenceDac;
    const Latch& m_bandSelect;
    const SignalSource& m_input;
    double m_detectorGain;
};

} // namespace sim
