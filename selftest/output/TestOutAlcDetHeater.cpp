/*
 * Records the heater's voltage, with a temperature term, and then its status bit, without one. No
 * latch is written, so none is saved.
 */
#include "selftest/output/TestOutAlcDetHeater.h"

#include "framework/support/Hardware.h"
#include "framework/support/Latches.h"
#include "selftest/output/OutputLoop.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"

int TestOutAlcDetHeater::run()
{
    constexpr uint32_t kHeaterStatus = 0x04;

    return runPasses(*this, [&](Pass& pass) {
        const auto box = BoxTemperature::measure(*m_fi, kOutputReferenceCelsius);

        pass.record(2, "ALC Detector Heater Voltage", box.term(+1.75),
                    [&] { return readPoint(*m_fi, "RF: ALC_DET_HEATER"); });
        // Only the masked bit counts: a condition of 0x06 is recorded as 1, and 0x03 as 0.
        pass.record(1, "ALC Detector Heater Status",
                    [&] { return (m_fi->readLatch(rf::INT_CONDITION) & kHeaterStatus) != 0; });
    });
}
