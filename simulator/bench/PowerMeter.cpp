/*
 * Simulates a power meter by registering handlers that change or read one of two sensor states. A
 * reading sums the tones on the connector, applies gain error and frequency roll-off, chooses a
 * range, then adds that range's drift and subtracts its stored zero. Zeroing and calibration alter
 * the stored corrections that later readings use. Setting commands accept either channel, while
 * measuring commands require a fitted sensor.
 */
#include "simulator/bench/PowerMeter.h"

#include <algorithm>

namespace sim {
namespace {

/// The sensor's response falls with frequency. The meter makes up for that at the frequency that it was told.
constexpr double kRollOffDbPerHz = 0.15e-9;

// The 1 dB gap is hysteresis: at -10 dBm auto-ranging keeps whichever range is in use.
constexpr double kRangeUpAboveDbm = -9.5;
constexpr double kRangeDownBelowDbm = -10.5;
constexpr double kLowerRangeTopDbm = -5.0;
constexpr double kLowerRangeSensitivity = 1e4; ///< relative to the upper range
constexpr double kNoiseFloorDbm = -70.0;

void expect(bool valid)
{
    if (!valid) {
        throw BadCommand{"illegal parameter value"};
    }
}

} // namespace

PowerMeter::PowerMeter(Backplane& backplane, const SignalSource& connector)
    : m_connector{connector}, m_wSeries{backplane.profile.wSeriesSensor}
{
    plugged = backplane.profile.powerMeterPlugged;
    // Converts microwatts to milliwatts. An error of 5 gives 0.005 mW in the upper range and 5e-7
    // mW in the lower.
    const double drift = backplane.error("sensor_zero_uw") * 1e-3;
    m_sensors.fill(
        {.drift = {drift / kLowerRangeSensitivity, drift}, .gainErrorDb = backplane.error("sensor_gain_db")});

    commands.addQuery("*IDN?",
                      [this](auto&) { return m_wSeries ? "Bench, W7701, simulated" : "Bench, PM2, simulated"; });
    commands.addQuery("*OPC?", [](auto&) { return "1"; });
    commands.addCommand("*CLS", [](auto&) {});
    commands.addQuery("SERVice:SENSe#:TYPE?", [this](const Arguments& arguments) {
        // Called only for its check, which refuses a channel without a sensor.
        fittedSensor(arguments);
        return m_wSeries ? "W7701" : "J100";
    });
    addSettingCommands();
    addMeasuringCommands();
}

void PowerMeter::addSettingCommands()
{
    commands.addCommand("INITiate#:CONTinuous", [this](auto& a) { sensor(a).continuous = a.boolean(); });
    commands.addCommand("SENSe#:FREQuency", [this](auto& a) { sensor(a).calFactorHz = a.number(); });
    commands.addCommand("SENSe#:POWer:AC:RANGe:AUTO", [this](auto& a) { sensor(a).autoRange = a.boolean(); });
    commands.addCommand("SENSe#:POWer:AC:RANGe", [this](auto& a) {
        sensor(a).upperRange = a.choice({"0", "1"}) == 1;
        // Choosing a range by hand ends auto-ranging, or the next reading could override the
        // choice.
        sensor(a).autoRange = false;
    });
    commands.addQuery("SENSe#:POWer:AC:RANGe?", [this](auto& a) { return sensor(a).upperRange ? "+1" : "+0"; });

    // Without noise these change no reading.
    for (const char* pattern : {"TRIGger#:DELay:AUTO", "SENSe#:AVERage:COUNt:AUTO"}) {
        commands.addCommand(pattern, [](auto& a) { a.boolean(); });
    }
    commands.addCommand("SENSe#:SPEed", [](auto& a) { a.choice({"20", "40", "200"}); });
    commands.addCommand("SENSe#:AVERage:COUNt", [](auto& a) { expect(a.integer() >= 1 && a.integer() <= 1024); });
}

void PowerMeter::addMeasuringCommands()
{
    for (const char* pattern : {"INITiate#", "TRIGger#:IMMediate"}) {
        // The reading is taken at once and held, so later changes of signal do not alter what a
        // fetch returns.
        commands.addCommand(pattern, [this](auto& a) { fittedSensor(a).triggeredDbm = measure(sensor(a)); });
    }
    commands.addQuery("FETCh#?", [this](const Arguments& arguments) {
        Sensor& read = fittedSensor(arguments);
        // Continuous mode measures afresh at each fetch. Otherwise the held reading is returned,
        // and it stays available for further fetches.
        if (!read.continuous && !read.triggeredDbm) {
            throw BadCommand{"no reading was triggered"};
        }
        return scpiNumber(read.continuous ? measure(read) : *read.triggeredDbm);
    });

    // Whatever reaches the sensor meanwhile is taken for its zero.
    commands.addCommand("CALibration#:ZERO:AUTO", [this](const Arguments& arguments) {
        arguments.choice({"ONCE"});
        Sensor& zeroed = fittedSensor(arguments);
        const double signal = detectedMilliwatts(zeroed);
        // Readings subtract this value, so with no signal it cancels the drift exactly. If 0.001
        // mW is present while zeroing, later readings come out 0.001 mW low.
        zeroed.zero = {zeroed.drift[0] + signal, zeroed.drift[1] + signal};
    });
    commands.addCommand("CALibration#:AUTO", [this](const Arguments& arguments) {
        arguments.choice({"ONCE"});
        if (m_wSeries) {
            throw BadCommand{"no 50 MHz reference"};
        }
        // Only the gain error is cleared; the zero and the drift stay as they are.
        sensor(arguments).gainErrorDb = 0.0;
    });
}

PowerMeter::Sensor& PowerMeter::sensor(const Arguments& arguments)
{
    if (arguments.suffix() != 1 && arguments.suffix() != 2) {
        throw BadCommand{"no such channel"};
    }
    // Channels count from 1 and the array from 0.
    return m_sensors[arguments.suffix() - 1];
}

PowerMeter::Sensor& PowerMeter::fittedSensor(const Arguments& arguments)
{
    if (m_wSeries && arguments.suffix() != 1) {
        throw BadCommand{"no such channel"};
    }
    return sensor(arguments);
}

double PowerMeter::detectedMilliwatts(const Sensor& sensor) const
{
    double total = 0.0;
    for (const Tone& tone : m_connector.output()) {
        // Tones add as powers, not as decibels. With the factor left at 50 MHz, a tone at 10.05
        // GHz reads 1.5 dB low.
        total += tone.milliwatts * fromDb(sensor.gainErrorDb - kRollOffDbPerHz * (tone.hz - sensor.calFactorHz));
    }
    return total;
}

double PowerMeter::measure(Sensor& sensor) const
{
    const double signal = detectedMilliwatts(sensor);
    if (sensor.autoRange) {
        // The range is settled before drift and zero are picked, because each range has its own
        // pair. The choice is stored in the sensor, where the next reading needs it for the
        // hysteresis.
        sensor.upperRange = toDb(signal) > (sensor.upperRange ? kRangeDownBelowDbm : kRangeUpAboveDbm);
    }
    const int range = sensor.upperRange ? 1 : 0;
    // Subtracting the zero can leave nothing or a negative power, which has no logarithm, hence
    // the floor before the conversion.
    const double dbm = toDb(std::max(signal + sensor.drift[range] - sensor.zero[range], fromDb(kNoiseFloorDbm)));
    // The lower range saturates: held there by hand, a 0 dBm signal reads -5 dBm.
    return sensor.upperRange ? dbm : std::min(dbm, kLowerRangeTopDbm);
}

} // namespace sim
