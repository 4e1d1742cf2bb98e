/*
 * Measures the log amplifier's swing as its offset DAC goes from 0 to 4095 with the level loop
 * closed. No search for a detector level is needed, as fixed codes set the working point. The
 * result is recorded with a small temperature term.
 */
#include "selftest/output/TestOutAlcLogOffset.h"

#include "framework/support/Hardware.h"
#include "selftest/output/OutputLatchList.h"
#include "selftest/output/OutputLoop.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/LevelLoopSteps.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr LoggerTrim kLogOffset{
    .latch = rf::ALC_LOG_OFFSET_DAC,
    .point = "RF: ALC_LOG_DET",
    .bottomText = "ALC_LOG_OFFSET_DAC at 0:     Measured ALC_LOG_DET is",
    .topText = "ALC_LOG_OFFSET_DAC at 4095:  Measured ALC_LOG_DET is",
    .bottomMsec = 250,
    .topMsec = 350,
};

} // namespace

int TestOutAlcLogOffset::run()
{
    const SavedLatches saved{kOutputLatchList};

    return runPasses(*this, [&](Pass& pass) {
        const auto box = BoxTemperature::measure(*m_fi, kOutputReferenceCelsius);
        pass.record(0, "ALC Log Offset Delta", box.term(-0.014), [&] { return logOffsetTest(); });
    });
}

double TestOutAlcLogOffset::logOffsetTest()
{
    initOutputAt(*m_fi, 1e9);
    setModulatorDacs(*m_fi, {.reference = 2048, .bias = 500, .offset = 500});
    // Unlike the tests that call openLoop, this one writes 0 to keep the loop closed while
    // switching the RF on.
    setLatches(*m_fi, {{rf::ALC_OPEN_LOOP_H, 0}, {rf::ALC_RF_OFF_L, 1}});
    detSettled(*m_fi);
    return loggerSwing(*m_fi, kLogOffset);
}
