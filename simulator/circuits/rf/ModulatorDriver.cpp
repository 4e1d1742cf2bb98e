/*
 * Models the modulator's driver as a sum in dB that is linear in the integrator's voltage, so
 * gainDb() can be inverted exactly by integratorVolts(). Each change of frequency makes
 * applyArrays() load the bias and offset DACs from the calibration arrays, and gainDb() then reads
 * those latches. The profile's errors, read once at construction, shift the bias and offset that
 * would be right away from the nominal ones.
 */
#include "simulator/circuits/rf/ModulatorDriver.h"

#include "simulator/circuits/rf/LevelReference.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {
namespace {

constexpr double kNominalBias = 1400.0;
constexpr double kNominalOffset = 1800.0;
constexpr double kDbPerBiasCode = 0.025;
constexpr double kDbPerOffsetCode = -0.02;
constexpr double kBiasCodesPerNeper = 900.0; ///< of the response to the reference
constexpr double kCutOffDb = -60.0;

// The index and the value arrays are all defined with this length, so that their entries pair up.
constexpr std::size_t kChainLength = 300;

/// In kHz: a few low points, then every 25 MHz. The last frequency fills the rest.
std::vector<double> chainFrequencies()
{
    std::vector<double> kHz{100, 250, 500, 1e3, 2.5e3, 5e3, 10e3};
    // Seven low points and 240 steps reach 6 GHz at entry 247; the other 53 repeat it.
    for (int step = 1; kHz.size() < kChainLength; ++step) {
        kHz.push_back(std::min(25e3 * step, 6e6));
    }
    return kHz;
}

double ripple(double hz, double periodHz)
{
    return std::sin(2.0 * std::numbers::pi * hz / periodHz);
}

} // namespace

ModulatorDriver::ModulatorDriver(Backplane& backplane, const OutputLatches& latches, double ptatVolts)
    : m_backplane{backplane},
      m_latches{latches},
      m_ptatVolts{ptatVolts},
      m_biasError{backplane.error("alc_bias_codes")},
      m_biasRipple{backplane.error("alc_bias_ripple_codes")},
      m_gainErrorDb{backplane.error("alc_gain_db")},
      m_gainRippleDb{backplane.error("alc_gain_ripple_db")}
{
    constexpr std::pair<const char*, double> kFlatArrays[] = {
        {"RF: ALC MOD GAIN", kNominalBias},
        {"RF: ALC MOD GAIN DIGITAL", kNominalBias},
        {"RF: ALC MOD OFFSET ANALOG", kNominalOffset},
        {"RF: ALC MOD OFFSET DIGITAL", kNominalOffset},
        {"RF: ALC REF DAC MIDV ANALOG", 2048},
        {"RF: ALC REF DAC MIDV DIGITAL", 2048},
        {"RF: ALC REF DAC MIDV POWER", LevelReference::kMidScaleDbm},
    };
    backplane.arrays.define("RF: RF CHAIN INDEX", chainFrequencies());
    for (const auto& [name, value] : kFlatArrays) {
        backplane.arrays.define(name, std::vector<double>(kChainLength, value));
    }
    backplane.frequencySet.subscribe([this] { applyArrays(); });
}

// A bias below the right one exaggerates the reference: 900 codes too low multiply its effect by
// e, about 2.7, while at the right bias it counts one to one. A higher offset code lowers the
// gain.
double ModulatorDriver::gainDb(double integratorVolts, double referenceDb) const
{
    const double hz = m_backplane.frequencyHz();
    const double bias = m_latches.biasDac.code();
    return integratorVolts * dbPerVolt() + kDbPerOffsetCode * (m_latches.offsetDac.code() - kNominalOffset) +
           kDbPerBiasCode * (bias - kNominalBias) +
           referenceDb * std::exp((rightBias(hz) - bias) / kBiasCodesPerNeper) + gainErrorDb(hz);
}

// Takes the gain at 0 V as the starting point and divides the rest by the slope. The result is not
// limited to the rails; LevelLoop does that.
double ModulatorDriver::integratorVolts(double gainDb, double referenceDb) const
{
    return (gainDb - this->gainDb(0.0, referenceDb)) / dbPerVolt();
}

double ModulatorDriver::milliamperes(double gainDb) const
{
    // The later boards regulate the largest current; on the earlier ones it follows the temperature like the rest.
    const double scale = m_ptatVolts / 9.418;
    const double largest = m_backplane.profile.rfHardwareId() > 4 ? 25.0 : 28.0 * scale;
    // The current is negative and proportional to the gain above cut-off. At a scale of 1, 0 dB
    // gives -12 mA, and the -200 dB of switched-off RF stops at -0.02 mA.
    return -std::clamp(0.2 * scale * (gainDb - kCutOffDb), 0.02, largest);
}

double ModulatorDriver::rightBias(double hz) const
{
    return kNominalBias + m_biasError + m_biasRipple * ripple(hz, 4.6e9);
}

// Solves gainDb() for 0 dB at 0 V, with the right bias and the reference at mid-scale. A bias 40
// codes above nominal and a gain error of 0.5 dB add 1.5 dB, which 75 more offset codes take away:
// 1875.
double ModulatorDriver::rightOffset(double hz) const
{
    return kNominalOffset - (kDbPerBiasCode * (rightBias(hz) - kNominalBias) + gainErrorDb(hz)) / kDbPerOffsetCode;
}

double ModulatorDriver::gainErrorDb(double hz) const
{
    return m_gainErrorDb + m_gainRippleDb * ripple(hz, 2.3e9);
}

/// The integrator enters through 10 kohm, the offset DAC through 6.81 kohm.
double ModulatorDriver::dbPerVolt() const
{
    // At 9 V one offset code equals about 3.2 mV at the integrator, which makes 6.2 dB per volt.
    return -kDbPerOffsetCode / (10000.0 / 6810.0 * m_ptatVolts / 4096);
}

void ModulatorDriver::applyArrays() const
{
    const auto code = [this](const char* array) {
        const auto value = m_backplane.arrays.interpolate("RF: RF CHAIN INDEX", array, m_backplane.frequencyHz());
        return nearestCode(value.value_or(0.0));
    };
    // The band latch is read at the change of frequency, so it must be written before; switching
    // it alone does not reload the DACs.
    const bool digital = (m_latches.bandSelect.value() & 0x4) != 0;
    m_latches.biasDac.write(code(digital ? "RF: ALC MOD GAIN DIGITAL" : "RF: ALC MOD GAIN"));
    m_latches.offsetDac.write(code(digital ? "RF: ALC MOD OFFSET DIGITAL" : "RF: ALC MOD OFFSET ANALOG"));
}

} // namespace sim
