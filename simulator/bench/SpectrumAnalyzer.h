#pragma once

#include "simulator/bench/BenchInstrument.h"
#include "simulator/circuits/Backplane.h"
#include "simulator/circuits/Signal.h"

#include <array>

namespace sim {

/// A spectrum analyzer on the RF connector, whose reference output feeds the instrument's reference input.
/// In single sweep its markers read the last sweep, whatever has changed since.
class SpectrumAnalyzer : public BenchInstrument {
public:
    SpectrumAnalyzer(Backplane& backplane, const SignalSource& connector);

    // For tests of a faulty hook-up.
    bool rfCabled = true;
    bool referenceCabled = true;
    double maxFrequencyHz = 26.5e9;

private:
    struct Sweep {
        double centreHz;
        double spanHz;
        double resolutionHz = 1e6;
        double attenuationDb = 10.0;
        Spectrum tones;

        double startHz() const { return centreHz - spanHz / 2.0; }
        /// Through the Gaussian resolution filter tuned to `hz`, with the noise.
        double milliwattsAt(double hz) const;
        /// Of the tones that show between the two frequencies; the centre when there is none.
        double strongestHz(double fromHz, double toHz) const;
    };

    /// What a preset resets.
    struct State {
        Sweep next;
        Sweep last;
        bool continuous = true;
        bool referenceOutput = false;
        int points = 601;
        bool bandPower = false;
        std::array<int, 2> bandPoints{};
        std::array<double, 4> markerPlaces{0.5, 0.5, 0.5, 0.5}; ///< as a fraction of the span
    };

    void addSystemCommands();
    void addSweepCommands();
    void addMarkerCommands();

    void preset();
    void sweep();
    const Sweep& trace();
    double& markerPlace(const Arguments& arguments);
    double markerHz(const Arguments& arguments);
    double bandMilliwatts();

    const SignalSource& m_connector;
    State m_state{};
};

} // namespace sim
