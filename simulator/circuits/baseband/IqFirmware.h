#pragma once

#include "simulator/circuits/baseband/Arb.h"
#include "simulator/circuits/baseband/BasebandArrays.h"

namespace sim {

/// The firmware that sets the IQ modulator up: it applies the arrays in effect whenever the frequency, the source or
/// the attenuation is set, and holds the request for an IQ calibration.
class IqFirmware {
public:
    IqFirmware(Backplane& backplane, BasebandLatches& latches, Arb& arb, const BasebandArrays& arrays);

private:
    enum class Source { Internal, External, Sum };

    /// A preset leaves it alone.
    struct CalibrationRequest {
        int kind = 2; ///< FULL
        double startHz;
        double stopHz;
    };

    struct Settings {
        bool modulationOn = true;
        bool forExternalOutputs = false;
        bool attenuationAuto = true;
        double attenuationDb = 6.0;
        double frequencyOffsetHz = 0.0; ///< only kept
    };

    void addCalibrationRequest();
    void addUserSettings();
    void addGainCommands();

    Source source() const;
    void selectSource(Source wanted);
    void applyAttenuation();
    void applyCorrections();
    void correctExternalOutputs();
    void setGainRatio(double ratio);
    /// An element of an array in effect, or `neutral` when it has none there.
    double element(const std::string& name, std::size_t index = 0, double neutral = 0.0) const;

    Backplane& m_backplane;
    BasebandLatches& m_latches;
    Arb& m_arb;
    const BasebandArrays& m_arrays;
    CalibrationRequest m_request;
    Settings m_settings;
};

} // namespace sim
