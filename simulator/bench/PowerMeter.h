#pragma once

#include "simulator/bench/BenchInstrument.h"
#include "simulator/circuits/Backplane.h"
#include "simulator/circuits/Signal.h"

#include <array>
#include <optional>

namespace sim {

/// A two-channel power meter, or a W-series sensor that is a one-channel meter in itself. Whichever sensor is read is
/// taken to be on the RF connector. Zeroing and calibration remove the sensor's hidden errors.
class PowerMeter : public BenchInstrument {
public:
    PowerMeter(Backplane& backplane, const SignalSource& connector);

private:
    struct Sensor {
        /// In mW, in the lower and the upper range.
        std::array<double, 2> drift{};
        std::array<double, 2> zero{};
        double gainErrorDb = 0.0;
        double calFactorHz = 50e6;
        bool autoRange = true;
        bool upperRange = false;
        bool continuous = true;
        std::optional<double> triggeredDbm;
    };

    void addSettingCommands();
    void addMeasuringCommands();

    /// Refuses a channel that the meter cannot have.
    Sensor& sensor(const Arguments& arguments);
    /// Also refuses one without a sensor, whose settings alone are accepted.
    Sensor& fittedSensor(const Arguments& arguments);

    double detectedMilliwatts(const Sensor& sensor) const;
    double measure(Sensor& sensor) const;

    const SignalSource& m_connector;
    bool m_wSeries;
    std::array<Sensor, 2> m_sensors;
};

} // namespace sim
