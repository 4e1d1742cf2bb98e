/*
 * Opens the level loop, searches for the offset code that puts the detector at -1 V, and there
 * measures how far the bulk resistance DAC moves the log amplifier between codes 0 and 4095. The
 * search has to come first, because the swing is judged at that one level.
 */
#include "selftest/output/TestOutAlcBulkR.h"

#include "framework/support/Hardware.h"
#include "selftest/output/DetectorSearch.h"
#include "selftest/output/OutputLatchList.h"
#include "selftest/output/OutputLoop.h"
#include "selftest/pattern/LevelLoopSteps.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

// Accepts 0.001 V either side of the target, ten times the 0.0001 V that detectorSearch sets.
constexpr DacSearch kHighLevel = detectorSearch(0).to(-1.0).within(0.001);

constexpr LoggerTrim kBulkResistance{
    .latch = rf::ALC_BULK_R_DAC,
    .point = "RF: ALC_LOG_DET",
    .bottomText = "ALC_BULK_R_DAC at 0:     Measured ALC_LOG_DET is",
    .topText = "ALC_BULK_R_DAC at 4095:  Measured ALC_LOG_DET is",
    .bottomMsec = 250,
    .topMsec = 250,
};

} // namespace

int TestOutAlcBulkR::run()
{
    const SavedLatches saved{kOutputLatchList};

    return runPasses(*this, [&](Pass& pass) {
        initOutputAt(*m_fi, 1e9);
        pass.record(1, "ALC Bulk R Delta", [&] { return bulkRTest(); });
    });
}

double TestOutAlcBulkR::bulkRTest()
{
    setLatches(*m_fi, {{rf::ALC_MOD_OFFSET_DAC, hasLaterOutputSection() ? 2030 : 1500},
                       {rf::ALC_REF_DAC, 2048},
                       {rf::ALC_MOD_BIAS_DAC, 2048},
                       {rf::ALC_OPEN_LOOP_H, 1},
                       {rf::ALC_RF_OFF_L, 1},
                       {rf::ALC_DETECTOR_OFFSET_DAC, 2048},
                       {rf::ALC_LOG_OFFSET_DAC, 2048}});
    detSettled(*m_fi);
    if (!searchDac(*m_fi, kHighLevel, "\nMoving ALC_MOD_OFFSET_DAC such that ALC_DET is at %f V.", kHighLevel.target)) {
        // Without the level the swing would mean nothing, so it is not measured and the failure
        // value is recorded.
        return kFailedSearch;
    }
    return loggerSwing(*m_fi, kBulkResistance);
}
