/*
 * Measures how far DET_LVL moves between codes 0 and 4095 of DET_OFFSET_DAC while the detector
 * gives a very small voltage. A pass measures the box temperature, sets 1 GHz, opens the low-band
 * loop and steers LOBx10 to -0.015 V before it takes the swing. The temperature gives the term
 * that goes into the record with the result.
 */
#include "selftest/microwave/level/TestMwAlcDetOffset.h"

#include "framework/measure/DacSearch.h"
#include "selftest/microwave/MwLatchLists.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/level/MwLevelSteps.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/LevelLoopSteps.h"
#include "selftest/pattern/Pass.h"

namespace {

constexpr DacSearch kSearch =
    offsetSearch(
        500, 500,
        "Iteration failed....\nSetting RF: ALC_MOD_OFFSET_DAC at 4095 and returning -999 as delta Detector level.\n")
        .at(mw_point::LOBx10)
        .to(-0.015)
        .within(0.0001);

constexpr LoggerTrim kDetectorOffset{
    .latch = mw::DET_OFFSET_DAC,
    .point = mw_point::DET_LVL,
    .bottomText = "MW: DET_OFFSET_DAC at 0:     Measured DET_LVL is",
    .topText = "MW: DET_OFFSET_DAC at 4095:  Measured DET_LVL is",
    .bottomMsec = 250,
    .topMsec = 250,
};

} // namespace

int TestMwAlcDetOffset::run()
{
    const SavedLatches saved{kMwAlcLatches};

    return runPasses(*this, [&](Pass& pass) {
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, kMwReferenceCelsius);
        initOutputAt(*m_fi, 1e9);
        pass.record(0, "ALC Detector Offset Delta", box.term(0.016), [&] { return detOffsetTest(); });
    });
}

double TestMwAlcDetOffset::detOffsetTest()
{
    openLowBandLoop(*m_fi, 21000, 1550, 1850);
    BoxTemperature::measure(*m_fi, kMwReferenceCelsius); // for the log alone
    if (!searchDac(*m_fi, kSearch, "Moving RF: ALC_MOD_OFFSET_DAC such that MW: LOBx10 is at %f V.\n",
                   kSearch.target)) {
        return kFailedSearch;
    }
    return loggerSwing(*m_fi, kDetectorOffset);
}
