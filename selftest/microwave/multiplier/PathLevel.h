#pragma once

#include "framework/host/FirmwareInterface.h"

#include <cstdint>
#include <optional>

struct PathReading {
    double levelVolts; ///< the output detector minus the input detector
    double inputVolts;
};

/// Reads the multiplier's two detectors at the present frequency, with 8 dB in each attenuator. The band switch is
/// put back.
PathReading measurePathLevel(FirmwareInterface& fi, std::optional<uint32_t> gainDac = std::nullopt);
