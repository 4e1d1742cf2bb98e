/*
 * Measures how far DET_LVL moves between codes 0 and 4095 of ALC_BULK_R_DAC at one chosen detector
 * level. A pass sets the output to 1 GHz, opens the low-band loop and steers the modulator offset
 * until LOBx10 reads -1.5 V. The swing is taken last, since it belongs to that level.
 */
#include "selftest/microwave/level/TestMwAlcBulkR.h"

#include "framework/measure/DacSearch.h"
#include "selftest/microwave/MwLatchLists.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/level/MwLevelSteps.h"
#include "selftest/pattern/LevelLoopSteps.h"
#include "selftest/pattern/Pass.h"

namespace {

constexpr DacSearch kSearch =
    offsetSearch(750, 500,
                 "Iteration failed....\nSetting ALC_MOD_OFFSET_DAC at 4095 and returning -999 as delta Log Detector.\n")
        .at(mw_point::LOBx10)
        .to(-1.5)
        .within(0.002);

constexpr LoggerTrim kBulkResistance{
    .latch = mw::ALC_BULK_R_DAC,
    .point = mw_point::DET_LVL,
    .bottomText = "ALC_BULK_R_DAC at 0:     Measured DET_LVL is",
    .topText = "ALC_BULK_R_DAC at 4095:  Measured DET_LVL is",
    .bottomMsec = 300,
    .topMsec = 300,
};

} // namespace

int TestMwAlcBulkR::run()
{
    const SavedLatches saved{kMwAlcLatches};

    return runPasses(*this, [&](Pass& pass) {
        initOutputAt(*m_fi, 1e9);
        pass.record(0, "ALC Bulk R Delta", [&] { return bulkRTest(); });
    });
}

double TestMwAlcBulkR::bulkRTest()
{
    openLowBandLoop(*m_fi, 20000, 2048, 1300);
    // A failed search leaves here, before the bulk-resistance DAC is stepped, as a swing at some
    // other level could not be compared.
    if (!searchDac(*m_fi, kSearch, "\nMoving RF: ALC_MOD_OFFSET_DAC such that LOBx10 is at %f V.", kSearch.target)) {
        return kFailedSearch;
    }
    return loggerSwing(*m_fi, kBulkResistance);
}
