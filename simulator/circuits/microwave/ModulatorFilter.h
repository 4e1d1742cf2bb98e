#pragma once

#include "simulator/circuits/Backplane.h"
#include "simulator/circuits/Signal.h"

namespace sim {

/// The modulator-filter and its bias board: four amplifier stages on two switched supplies, the pulse modulator and
/// four switched filters. Its level modulator is left wide open here; the level board applies the attenuation.
class ModulatorFilter final : public SignalSource {
public:
    ModulatorFilter(Backplane& backplane, const SignalSource& input);

    Spectrum output() const override;

private:
    void addBiasPoints(Backplane& backplane);
    bool powered() const;

    const Backplane& m_backplane;
    const SignalSource& m_input;
    Latch& m_control;
    const Latch& m_pulseMux;
};

} // namespace sim
