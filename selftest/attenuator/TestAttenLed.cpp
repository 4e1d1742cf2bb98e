/*
 * Records the LED voltage in each pass and, for RF hardware ids above 4, a current worked out from
 * it.
 */
#include "selftest/attenuator/TestAttenLed.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"

namespace {

constexpr double kSeriesOhms = 3.3;

} // namespace

int TestAttenLed::run()
{
    return runPasses(*this, [&](Pass& pass) {
        const auto box = BoxTemperature::measure(*m_fi, 38.6);

        const double ledVolts = pass.record(1, "Attenuator LED Voltage", box.term(+0.04),
                                            [&] { return readPoint(*m_fi, "RF: ABUS_LEDBUS"); });
        if (CalTestUtils::getHwId("RF") > 4) {
            // Ohm's law across the series resistor, in milliamperes: a drop of 0.165 V over 3.3
            // ohms gives 50. It needs ledVolts, so the voltage is recorded first.
            pass.record(2, "Attenuator LED Current mA", box.term(-8.37),
                        [&] { return (readPoint(*m_fi, "RF: +5VF") - ledVolts) * 1000.0 / kSeriesOhms; });
        }
    });
}
