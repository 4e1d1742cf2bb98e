#pragma once

#include "simulator/circuits/baseband/BasebandLatches.h"

#include <complex>

namespace sim {

/// One line of the two-sided spectra of the real signals I and Q. A constant is a single real line at 0 Hz.
struct IqLine {
    double hz;
    std::array<std::complex<double>, 2> value; ///< by IqChannel
};

using IqSpectrum = std::vector<IqLine>;

/// The waveform generator up to the main DACs, and the firmware that runs it and switches IQ modulation on and off.
class Arb {
public:
    /// Gives the spectrum as it is now, with 1 for full scale.
    using Waveform = std::function<IqSpectrum()>;

    Arb(Backplane& backplane, BasebandLatches& latches);

    /// What the main DACs get, with 1 for full scale.
    IqSpectrum output() const;

    bool playing() const { return m_settings.playing; }
    double sampleRateHz() const { return m_settings.sampleRateHz; }

    /// Puts a waveform into memory, under a name such as "WFM1:SINE_TEST_WFM".
    void store(const std::string& name, Waveform waveform);
    /// Selects a stored waveform, and switches the generator and IQ modulation on.
    void play(const std::string& name);

    /// A fine digital gain for each channel, on top of the runtime scaling. A preset makes both 1.
    void setTrim(double i, double q);
    double trim(IqChannel channel) const { return m_settings.trim[channel]; }
    double scalingPercent() const { return m_settings.scalingPercent; }

private:
    struct Settings {
        bool modulating = false;
        bool playing = false;
        bool biased = false;
        bool fixedSearchReference = false;
        double scalingPercent = 70.0;
        double sampleRateHz = 100e6;
        std::array<double, 2> trim{1.0, 1.0};
        std::string selected;
    };

    void addBiasCommands();
    void addMemoryCommands();
    void select(const std::string& name);
    void applyModulating();
    void applyPlaying();
    void applyBias(bool route);
    void applyScaling();
    IqSpectrum source() const;

    Backplane& m_backplane;
    BasebandLatches& m_latches;
    Settings m_settings;
    std::map<std::string, Waveform> m_memory;
};

} // namespace sim
