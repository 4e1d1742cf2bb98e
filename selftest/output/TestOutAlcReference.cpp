/*
 * Measures the level reference at codes 0, 2048 and 4095 and multiplies each reading by a factor
 * that refers it to 0 C. The factor comes from a model of the circuit, worked out at the measured
 * temperature and at 0 C, and depends on whether the amplifier or its lower clamp sets the output.
 * The sensor and the negative supply are read afresh for each code, after the reference itself.
 */
#include "selftest/output/TestOutAlcReference.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/output/OutputLatchList.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

#include <algorithm>

namespace {

// Equals ptatFromSensor(0), which is 0.25 * 33, so the two have to change together.
constexpr double kPtatVoltsAt0C = 8.25;

/// The modulator DACs' full scale at the box temperature, from the sensor's own volts (10 mV per degree).
double ptatFromSensor(double sensorVolts)
{
    return (sensorVolts / 10.909 + 0.25) * 33.0;
}

/// What the reference DAC drives the output to. The numbers are the summing amplifier's resistors, in ohms.
double drivenVolts(double ptat, int refCode)
{
    const double dac = -refCode / 4096.0 * ptat;
    // With a ptat of 8.25 V, code 0 gives about -3.69 V, 2048 gives 0 V and 4095 about +3.68 V.
    return -4147.0 * (ptat / 9280.0 + dac / 4640.0);
}

/// The output goes no lower than this.
double clampVolts(double ptat, int secondCode, double negativeSupply)
{
    const double dac = secondCode / 4096.0 * ptat;
    // With code 0, a ptat of 8.25 V and a supply of -15 V, this is about -3.01 V. The clamp then
    // decides the output at reference code 0, but not at 2048 or 4095.
    return (6220500.0 * negativeSupply + 5.929762711864407e-05 * (3e9 * dac - 1.5e9 * ptat)) / 31236627.457627118;
}

struct ExpectedReference {
    double atBox;
    double atZero;
    double factor;
};

ExpectedReference expectedReference(double ptat, int refCode, int secondCode, double negativeSupply)
{
    const double driven = drivenVolts(ptat, refCode);
    const double drivenAtZero = drivenVolts(kPtatVoltsAt0C, refCode);
    const double clamp = clampVolts(ptat, secondCode, negativeSupply);
    // The driven output is proportional to ptat, so the ratio of the two full scales is the
    // factor. Dividing the outputs themselves would mean 0 / 0 at code 2048. At 40 C, ptat is 9.46
    // V and the factor about 0.872.
    if (driven > clamp) {
        return {.atBox = driven, .atZero = drivenAtZero, .factor = kPtatVoltsAt0C / CalTestUtils::denom(ptat, 1e-6)};
    }
    // At 0 C the amplifier may no longer reach down to the clamp, so the higher of the two outputs
    // counts.
    const double atZero = std::max(clampVolts(kPtatVoltsAt0C, secondCode, negativeSupply), drivenAtZero);
    return {.atBox = clamp, .atZero = atZero, .factor = atZero / CalTestUtils::denom(clamp, 1e-6)};
}

} // namespace

int TestOutAlcReference::run()
{
    const SavedLatches saved{kOutputLatchList};

    return runPasses(*this, [&](Pass& pass) {
        CalTestUtils::initOutput();
        setLatches(*m_fi, {{rf::RF_PULSE_MOD_MUX, 0},
                           {rf::ALC_MOD_OFFSET_DAC, 4095},
                           {rf::ALC_MOD_BIAS_DAC, 0},
                           {rf::ALC_TC_ADJ_DAC, 2091},
                           {rf::ALC_LOG_OFFSET_DAC, 2048},
                           {rf::ALC_RF_OFF_L, 1}});

        pass.record(0, "ALC Reference Min", [&] { return alcRefTest(0); });
        // The same two readings go under records 1 and 2 or under 3 and 4, depending on the
        // hardware.
        const bool earlier = CalTestUtils::getHwId("RF") <= 3 || CalTestUtils::isMw();
        pass.record(earlier ? 1 : 3, "ALC Reference Mid", [&] { return alcRefTest(2048); });
        pass.record(earlier ? 2 : 4, "ALC Reference Max", [&] { return alcRefTest(4095); });
    });
}

double TestOutAlcReference::alcRefTest(int code)
{
    m_fi->setLatch(rf::ALC_REF_DAC, code);
    m_fi->delayMsec(100);
    const double volts = readPoint(*m_fi, "RF: ALC_REF_PLUS_AM");
    logText(MEDIUM, "\nALC_REF_DAC at %d:\nMeasured ALC_REF_PLUS_AM is %f\n", code, volts);
    return volts * getTempFactor(code, 0);
}

double TestOutAlcReference::getTempFactor(int refCode, int secondCode)
{
    const double sensorVolts = readPoint(*m_fi, BoxTemperature::kSensor);
    logText(MEDIUM, "Measured box temperature is %f\n", 100.0 * sensorVolts);

    const auto expected =
        expectedReference(ptatFromSensor(sensorVolts), refCode, secondCode, readPoint(*m_fi, "RF: -15VAF"));
    logText(MEDIUM, "Calculated REF_PLUS_AM at box temp is %f\n", expected.atBox);
    logText(MEDIUM, "Calculated REF_PLUS_AM at 0 C is %f\n", expected.atZero);
    logText(MEDIUM, "Scaling factor is %f\n", expected.factor);
    return expected.factor;
}
