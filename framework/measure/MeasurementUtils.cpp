/*
 * Sweeps a DAC, a frequency or a power level and records a reading at each step. Each sweep checks
 * that its results fit before it moves any hardware. sweepDac() and sweepFrequency() then do the
 * stepping and call back a lambda that takes the reading, while the power range sweep has its own
 * loop. A reading goes into the caller's `measured` at the index of its step and into a Table,
 * which is logged at the end on request. No sweep puts the hardware back: it stays at the last
 * step.
 */
#include "framework/measure/MeasurementUtils.h"

#include "framework/support/FunctionRef.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int kMostDacValues = 4096;
constexpr int kMostPowerFrequencies = 500;
constexpr int kMostLevels = 101;

constexpr const char* kPowerHeading = "MEASURED POWER (dBm)";
constexpr const char* kErrorHeading = "POWER ERROR (dB)";

/// What a sweep measured, for the log.
class Table {
public:
    // The only place where the columns grow, so they keep equal lengths and log() can take the row
    // count from either.
    void add(double x, double y)
    {
        m_xs.push_back(x);
        m_ys.push_back(y);
    }

    void log(const char* xHeading, const char* yHeading) const
    {
        CalTestUtils::writeArrayToFile(STORAGE_LOGFILE, {{xHeading, m_xs.data()}, {yHeading, m_ys.data()}},
                                       static_cast<int>(m_xs.size()), true);
    }

private:
    std::vector<double> m_xs;
    std::vector<double> m_ys;
};

void refuse(const char* where, const char* reason)
{
    if (loggingIsOn()) {
        logError(where, "%s\n", reason);
    }
}

// Takes the count as a double so that a computed one can be tested before it is used as an
// integer: an infinite count or a NaN fails the comparison and is refused.
bool fitsTable(const char* where, double points, int most)
{
    const bool fits = points <= most;
    if (!fits) {
        logError(where, "A sweep of %g points does not fit its table of %d.\n", points, most);
    }
    return fits;
}

double roundedDb(double dB)
{
    return CalTestUtils::pround(dB, -3);
}

void logFrequency(double hz)
{
    logText(LOW, "\nFrequency (MHz); %6.6g\n", hz / 1e6);
}

// One limit covers both the caller's array and the table: room for 10 readings allows 10 values,
// room for 5000 allows 4096.
bool dacSweepFits(const char* where, std::span<const int> dacValues, std::span<double> measured)
{
    return fitsTable(where, dacValues.size(), CalTestUtils::clip(toInt(measured.size()), 0, kMostDacValues));
}

// `read` must take a fresh reading each time, as it is called once per value. `measured` is
// indexed without a check, so dacSweepFits() has to come first.
Table sweepDac(FirmwareInterface& fi, Dac_Setting& dac, std::span<const int> dacValues, std::span<double> measured,
               FunctionRef<double()> read)
{
    Table table;
    for (std::size_t i = 0; i < dacValues.size(); ++i) {
        dac.applySetting(dacValues[i]);
        // Lets the output settle before the reading, on top of any delay in the measurement
        // itself. At one second a step, a full 4096 values take over 68 minutes.
        fi.delayMsec(1000);
        measured[i] = read();
        table.add(dacValues[i], measured[i]);
    }
    return table;
}

/// The level of a frequency sweep.
struct Level {
    double power;
    bool useAtten;
    int attenDb;

    void log() const
    {
        if (useAtten) {
            logText(LOW, "\nPower = %+3.5f dBm + %i dB Attenuation\n", power, attenDb);
        } else {
            logText(LOW, "\nPower = %+3.5f dBm\n", power);
        }
    }

    /// Returns the level that it set.
    double apply(FirmwareInterface& fi, double hz) const
    {
        // A power above 998 and below 1000 counts as kMidVernier, which avoids an exact comparison
        // of doubles. The real level then depends on the frequency, so it is looked up at each
        // step.
        const bool midVernier = std::abs(power - MeasurementUtils::kMidVernier) < 1.0;
        const double dbm = midVernier ? CalTestUtils::getMIDVernier(hz) : power;
        fi.setOutputPower(dbm);
        // At mid-vernier with no attenuation asked for, 0 dB is set explicitly. An ordinary level
        // without useAtten makes no attenuator call here.
        if (useAtten || midVernier) {
            CalTestUtils::attenControl(useAtten ? attenDb : 0);
        }
        // The caller needs the level really set to work out a power error; at mid-vernier `power`
        // is only a marker.
        return dbm;
    }
};

/// Tunes to each frequency that is not skipped and calls `measure` with its index and the level set.
void sweepFrequency(FirmwareInterface& fi, std::span<const double> frequencies, const Level& level,
                    PowerMeter_Meas* meter, FunctionRef<void(std::size_t index, double dbm)> measure)
{
    constexpr double kHighestHz = 6e9;
    constexpr double kSameWithinHz = 1e-13;
    std::optional<double> last;
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const double hz = frequencies[i];
        // NaN needs its own test, because it would pass both comparisons. The tolerance is far
        // below the spacing of doubles at radio frequencies, so in practice only equal values
        // count as repeats.
        if (std::isnan(hz) || hz > kHighestHz || (last && std::abs(hz - *last) <= kSameWithinHz)) {
            continue;
        }
        // Moves only when a frequency is used, so a skipped one does not hide a repeat: of 1 GHz,
        // 7 GHz and 1 GHz, only the first is measured.
        last = hz;
        fi.setOutputFrequency(hz);
        if (meter != nullptr) {
            meter->setFrequency(hz);
        }
        if (i == 0) {
            fi.setRfOutput(1);
        }
        // The level is applied after tuning and before the reading, because the argument is
        // evaluated before the call. The index is that of the input, so skipped frequencies leave
        // gaps in `measured` but no rows in the table.
        measure(i, level.apply(fi, hz));
    }
}

// Both causes can hold at once, so each is tested and logged separately.
void explainRefusedPowerSweep(const char* where, double frequency, bool fits)
{
    if (!loggingIsOn()) {
        return;
    }
    if (frequency > CalTestUtils::getDutMaxFreq()) {
        logError(where, "Measurement frequency must be within the frequency range of the DUT.\n");
    }
    if (!fits) {
        logError(where, "measuredPower[] array is not large enough to store all test amplitudes.\n");
    }
}

} // namespace

void MeasurementUtils::measureAbusAtDacSettings(FirmwareInterface* fi, Dac_Setting dac, Abus_Meas abus,
                                                std::span<const int> dacValues, std::span<double> measured,
                                                double frequency, bool log)
{
    if (!dacSweepFits("MeasurementUtils::measureAbusAtDacSettings", dacValues, measured)) {
        return;
    }
    logFrequency(frequency);
    fi->setOutputFrequency(frequency);
    CalTestUtils::setALCDetBw(frequency);
    // The lambda reads through this function's own copy of the measurement, so the caller's object
    // does not see the readings.
    const Table table =
        sweepDac(*fi, dac, dacValues, measured, [&] { return CalTestUtils::pround(abus.makeMeas(), -6); });
    if (log) {
        table.log("DAC SETTING", "ABUS VOLTAGE");
    }
}

void MeasurementUtils::measurePowerAtDacSettings(FirmwareInterface* fi, Dac_Setting dac, PowerMeter_Meas meter,
                                                 std::span<const int> dacValues, std::span<double> measured,
                                                 double frequency, bool log)
{
    if (!dacSweepFits("MeasurementUtils::measurePowerAtDacSettings", dacValues, measured)) {
        return;
    }
    meter.setFrequency(frequency);
    CalTestUtils::setALCDetBw(frequency);
    const Table table = sweepDac(*fi, dac, dacValues, measured, [&] { return roundedDb(meter.makeMeas()); });
    if (log) {
        logFrequency(frequency);
        table.log("DAC SETTING", kPowerHeading);
    }
}

void MeasurementUtils::measureAbusAtFrequencies(FirmwareInterface* fi, double power, const char* xLabel,
                                                std::span<const double> frequencies, std::span<double> measured,
                                                const char* yLabel, Abus_Meas abus, bool useAtten, int attenDb,
                                                bool log)
{
    const Level level{power, useAtten, attenDb};
    level.log();
    // Checked before the sweep because the lambda writes `measured` by index. The level has
    // already been logged by then, even for a refused sweep.
    if (measured.size() < frequencies.size()) {
        refuse("MeasurementUtils::measureAbusAtFrequencies",
               "measuredVoltage[] array is not large enough to store all test frequencies.");
        return;
    }
    Table table;
    sweepFrequency(*fi, frequencies, level, nullptr, [&](std::size_t i, double) {
        measured[i] = CalTestUtils::pround(abus.makeMeas(), -5);
        table.add(frequencies[i], measured[i]);
    });
    if (log) {
        table.log(xLabel, yLabel);
    }
}

// The parameter logError hides the logging function of the same name in this body, so refusals are
// reported through refuse() and fitsTable().
void MeasurementUtils::measurePowerAtFrequencies(FirmwareInterface* fi, double power, const char* xLabel,
                                                 std::span<const double> frequencies, std::span<double> measured,
                                                 PowerMeter_Meas meter, bool useAtten, int attenDb, bool logError,
                                                 bool log)
{
    constexpr const char* kWhere = "MeasurementUtils::measurePowerAtFrequencies";
    const Level level{power, useAtten, attenDb};
    level.log();
    if (measured.size() < frequencies.size()) {
        refuse(kWhere, "measuredPower[] array is not large enough to store all test frequencies.");
        return;
    }
    if (!fitsTable(kWhere, frequencies.size(), kMostPowerFrequencies)) {
        return;
    }
    Table table;
    sweepFrequency(*fi, frequencies, level, &meter, [&](std::size_t i, double dbm) {
        measured[i] = roundedDb(meter.makeMeas(frequencies[i]));
        // `measured` keeps the absolute power even when the table shows the error. The difference
        // is rounded again, since subtracting two doubles can bring back stray digits.
        table.add(frequencies[i], logError ? roundedDb(measured[i] - dbm) : measured[i]);
    });
    if (log) {
        table.log(xLabel, logError ? kErrorHeading : kPowerHeading);
    }
}

void MeasurementUtils::measurePowerOverPowerRange(FirmwareInterface* fi, double frequency, double start, double stop,
                                                  double step, std::span<double> measured, bool holdAtten,
                                                  double maxFrequency, PowerMeter_Meas meter, bool log)
{
    constexpr const char* kWhere = "MeasurementUtils::measurePowerOverPowerRange";
    logText(LOW, "\nFrequency = %5.5f MHz\n", frequency / 1e6);
    // Counts both ends: -20 to 10 in steps of 10 gives 3 + 1 = 4 levels. A stop between steps is
    // not reached: 0 to 10 in steps of 4 gives 0, 4 and 8. A step of 0 gives infinity or NaN,
    // which the next test refuses.
    const double points = std::floor((stop - start) / step) + 1.0;
    const bool fits = points <= measured.size();
    if (!fits || frequency > maxFrequency) {
        explainRefusedPowerSweep(kWhere, frequency, fits);
        return;
    }
    if (!fitsTable(kWhere, points, kMostLevels)) {
        return;
    }

    Table table;
    for (int i = 0; i < points; ++i) {
        // Done inside the loop so that an empty range, such as a stop well below the start with a
        // positive step, leaves the source alone. The start level replaces the 10 dBm before the
        // first reading.
        if (i == 0) {
            fi->setOutputFrequency(frequency);
            fi->setOutputPower(10.0);
            fi->setRfOutput(1);
            meter.setFrequency(frequency);
        }
        // Worked out from the index rather than by adding up steps, so rounding errors do not
        // accumulate over the sweep.
        const double dbm = start + i * step;
        fi->setOutputPower(dbm);
        // Written again after each change of power, and before the reading.
        if (holdAtten) {
            fi->setLatch(rf::ATTEN, 255);
        }
        measured[i] = roundedDb(meter.makeMeas(frequency));
        table.add(dbm, roundedDb(measured[i] - dbm));
    }
    if (log) {
        table.log("DUT POWER (dBm)", kErrorHeading);
    }
}

// Positive when the upper range reads higher: -10.00 dBm there and -10.02 dBm in the lower range
// give 0.02 dB. Both readings use the same frequency, so the signal must stay steady between them.
double MeasurementUtils::measureSensorPathErrorHighToLow(FirmwareInterface* /*fi*/, double frequency,
                                                         PowerMeter_Meas meter)
{
    // Remembered so that the range in use before the call can be put back after the two readings.
    const JseriesSensorRange range = meter.getJseriesSensorRange();
    meter.setJseriesSensorRange(RANGE_UPPER);
    const double high = meter.makeMeas(frequency);
    meter.setJseriesSensorRange(RANGE_LOWER);
    const double low = meter.makeMeas(frequency);
    meter.setJseriesSensorRange(range);
    meter.setMeas(low);
    return high - low;
}
