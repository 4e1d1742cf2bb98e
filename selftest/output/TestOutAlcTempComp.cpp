/*
 * Measures the reference output with the compensation DAC at 0 and at 4095, and scales both
 * readings to 0 C by a factor worked out from the supply and the temperature sensor. Each reading
 * takes the size of its factor along as the scale for its tolerance. The third record measures
 * nothing and subtracts the first two, so it has to come last.
 */
#include "selftest/output/TestOutAlcTempComp.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/output/OutputLatchList.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

#include <cmath>

int TestOutAlcTempComp::run()
{
    const SavedLatches saved{kOutputLatchList};

    return runPasses(*this, [&](Pass& pass) {
        CalTestUtils::initOutput();

        const auto scaledAt = [&](int code) {
            double factor = 0.0;
            const double volts = tempCompTest(code, factor);
            // The factor turns negative above about 52 C, but a tolerance can only use its size.
            return Pass::ScaledReading{.value = volts, .scale = std::abs(factor)};
        };
        const auto low = pass.recordScaled(0, "Temp Compensation Min", [&] { return scaledAt(0); });
        const auto high = pass.recordScaled(1, "Temp Compensation Max", [&] { return scaledAt(4095); });
        pass.recordScaled(2, "Temp Compensation Delta",
                          [&] { return Pass::ScaledReading{.value = low.value - high.value, .scale = high.scale}; });
    });
}

double TestOutAlcTempComp::tempCompTest(int code, double& factor)
{
    setLatches(*m_fi,
               {{rf::RF_PULSE_MOD_MUX, 0}, {rf::ALC_REF_DAC, 2048}, {rf::ALC_RF_OFF_L, 1}, {rf::ALC_TC_ADJ_DAC, code}});
    logText(MEDIUM, "\nALC_TC_ADJ_DAC at %d:\nMeasured ALC_REF_PLUS_AM is %f\n", code,
            readPoint(*m_fi, "RF: ALC_REF_PLUS_AM"));
    factor = getTempFactor();
    // This is a second reading; the one logged above is unscaled and is not used for the result.
    return readPoint(*m_fi, "RF: ALC_REF_PLUS_AM") * factor;
}

double TestOutAlcTempComp::getTempFactor()
{
    const double supply = readPoint(*m_fi, "RF: +15VAF");
    const double sensor = readPoint(*m_fi, "RF: ALC_TC");
    logText(MEDIUM, "Measured box temperature is %f\n", 100.0 * sensor);

    const double vTcRef0 = -supply * 14.7 / 26.1;
    const double vTcRef = vTcRef0 + sensor * 16.263218390804596; // passes through zero near 52 C
    // With a 15 V supply and 0.25 V from the sensor, -8.45 / -4.38 gives about 1.93.
    const double factor = vTcRef0 / CalTestUtils::denom(vTcRef, 1e-6);
    logText(HIGH, "Measured +15VAF: %f\nCalculated vTcRef: %f\nCalculated vTcRef0: %f\n", supply, vTcRef, vTcRef0);
    logText(MEDIUM, "Scaling factor is %f\n", factor);
    return factor;
}
