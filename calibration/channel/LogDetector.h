#pragma once

#include "calibration/CalArrayNames.h"
#include "framework/measure/Abus_Meas.h"
#include "framework/support/CalArray.h"

#include <array>

/// The ALC's log detector as a power sensor. At each frequency of the chain grid its voltage is a straight line over
/// dB, through the mid-V power.
struct LogDetector {
    static constexpr int kMostPoints = 300;

    explicit LogDetector(FirmwareInterface* fi);

    /// Reads the grid and the mid-V powers. The voltages and the slopes have to be measured.
    [[nodiscard]] bool load();

    double midVPowerAt(double hz) const;
    /// One reading, in dBm, with the calibration at `hz`.
    double measPowerDb(double hz);

    Abus_Meas voltage;
    CalArray<kMostPoints> chainHz{rf_array::RF_CHAIN_INDEX};
    CalArray<kMostPoints> midVPowerDbm{rf_array::ALC_REF_DAC_MIDV_POWER};
    std::array<double, kMostPoints> midVVolts{};
    std::array<double, kMostPoints> voltsPerDb{};
};
