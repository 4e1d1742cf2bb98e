/*
 * Opens the level loop, brings the detector to -0.02 V by the modulator's offset DAC, and measures
 * the log amplifier's swing as the detector's offset DAC goes from 0 to 4095. The RF board's
 * hardware id chooses which limits judge the result.
 */
#include "selftest/output/TestOutAlcDetOffset.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/output/DetectorSearch.h"
#include "selftest/output/OutputLatchList.h"
#include "selftest/output/OutputLoop.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/LevelLoopSteps.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

// The search goes no lower than code 200, and keeps detectorSearch's tolerance of 0.0001 V.
constexpr DacSearch kLowLevel = detectorSearch(200).to(-0.02);

constexpr LoggerTrim kDetectorOffset{
    .latch = rf::ALC_DETECTOR_OFFSET_DAC,
    .point = "RF: ALC_LOG_DET",
    .bottomText = "ALC_DETECTOR_OFFSET_DAC at 0:     Measured ALC_LOG_DET is",
    .topText = "ALC_DETECTOR_OFFSET_DAC at 4095:  Measured ALC_LOG_DET is",
    .bottomMsec = 250,
    .topMsec = 350,
};

// Gives 2 for ids up to 3, 1 for id 4 and 3 from id 5 on. The order of the indices does not follow
// that of the boards.
int limitIndex(int hardwareId)
{
    if (hardwareId <= 3) {
        return 2;
    }
    return hardwareId == 4 ? 1 : 3;
}

} // namespace

int TestOutAlcDetOffset::run()
{
    const SavedLatches saved{kOutputLatchList};

    return runPasses(*this, [&](Pass& pass) {
        initOutputAt(*m_fi, 1e9);
        const auto box = BoxTemperature::measure(*m_fi, kOutputReferenceCelsius);

        pass.record(limitIndex(CalTestUtils::getHwId("RF")), "ALC Detector Offset Delta", box.term(+0.004),
                    [&] { return detOffsetTest(); });
    });
}

double TestOutAlcDetOffset::detOffsetTest()
{
    // Starting point of the search. The later output section gets less bias, 1385 against 2048,
    // and so less RF from the same offset.
    setLatches(*m_fi, {{rf::ALC_MOD_BIAS_DAC, hasLaterOutputSection() ? 1385 : 2048},
                       {rf::ALC_DETECTOR_OFFSET_DAC, 2048},
                       {rf::ALC_MOD_OFFSET_DAC, 2048},
                       {rf::ALC_REF_DAC, 2048},
                       {rf::ALC_OPEN_LOOP_H, 1},
                       {rf::ALC_RF_OFF_L, 1},
                       {rf::ALC_BULK_R_DAC, 2048},
                       {rf::ALC_LOG_OFFSET_DAC, 2048}});
    detSettled(*m_fi);
    if (!searchDac(*m_fi, kLowLevel, "Moving ALC_MOD_OFFSET_DAC such that ALC_DET is at %f V.\n", kLowLevel.target)) {
        return kFailedSearch;
    }
    return loggerSwing(*m_fi, kDetectorOffset);
}
