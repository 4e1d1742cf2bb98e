#pragma once

#include "framework/measure/Abus_Meas.h"
#include "framework/measure/Dac_Setting.h"
#include "framework/remote/PowerMeter_Meas.h"

#include <span>

/// Sweeps for routines that characterise a path. Frequencies are in Hz and levels in dBm. Each sweep works on its own
/// copy of the setting and the measurement, and with `log` writes its table to the log file. One whose readings would
/// not fit `measured`, or its own table, logs an error and measures nothing.
class MeasurementUtils {
public:
    /// In place of a level: the middle of the ALC's range at each frequency.
    static constexpr double kMidVernier = 999.0;

    virtual ~MeasurementUtils() = default;

    /// At most 4096 values. The power form tells the frequency to the meter, and leaves the source where it is.
    static void measureAbusAtDacSettings(FirmwareInterface* fi, Dac_Setting dac, Abus_Meas abus,
                                         std::span<const int> dacValues, std::span<double> measured, double frequency,
                                         bool log);
    static void measurePowerAtDacSettings(FirmwareInterface* fi, Dac_Setting dac, PowerMeter_Meas meter,
                                          std::span<const int> dacValues, std::span<double> measured, double frequency,
                                          bool log);

    /// A frequency above 6 GHz, or the same as the one before, is skipped and its element of `measured` left alone.
    /// The power form takes at most 500 frequencies.
    static void measureAbusAtFrequencies(FirmwareInterface* fi, double power, const char* xLabel,
                                         std::span<const double> frequencies, std::span<double> measured,
                                         const char* yLabel, Abus_Meas abus, bool useAtten, int attenDb, bool log);
    static void measurePowerAtFrequencies(FirmwareInterface* fi, double power, const char* xLabel,
                                          std::span<const double> frequencies, std::span<double> measured,
                                          PowerMeter_Meas meter, bool useAtten, int attenDb, bool logError, bool log);

    /// At most 101 levels.
    static void measurePowerOverPowerRange(FirmwareInterface* fi, double frequency, double start, double stop,
                                           double step, std::span<double> measured, bool holdAtten, double maxFrequency,
                                           PowerMeter_Meas meter, bool log);

    /// The reading in the sensor's upper range less that in its lower.
    static double measureSensorPathErrorHighToLow(FirmwareInterface* fi, double frequency, PowerMeter_Meas meter);
};
