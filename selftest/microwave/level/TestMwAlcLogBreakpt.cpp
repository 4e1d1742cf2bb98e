/*
 * Measures the change in DET_LVL when LOG_BREAKPT_DAC goes from 0 to 4095 at a detector voltage of
 * -0.4 V. With the loop open, two searches bring the detector to the target, the first by the
 * modulator offset and the second by the level DAC. The detector is steered once, at code 0, and
 * both readings belong to that one setting.
 */
#include "selftest/microwave/level/TestMwAlcLogBreakpt.h"

#include "framework/measure/DacSearch.h"
#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/microwave/MwLatchLists.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/MwSettleWaits.h"
#include "selftest/microwave/level/MwLevelSteps.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"

namespace {

constexpr DacSearch kCoarseSearch = loggerOffsetSearch(500, 500);
constexpr DacSearch kFineSearch = loggerLevelSearch(500);

} // namespace

int TestMwAlcLogBreakpt::run()
{
    const SavedLatches saved{kMwAlcLatches};

    return runPasses(*this, [&](Pass& pass) {
        initOutputAt(*m_fi, 1e9);
        setLatches(*m_fi, {{mw::ALC_BULK_R_DAC, 0},
                           {mw::DET_OFFSET_DAC, 2048},
                           {mw::ALC_OPEN_LOOP_H, 1},
                           {mw::ALC_RF_OFF_L, 1},
                           {rf::ALC_MOD_BIAS_DAC, 2048}});
        const auto box = BoxTemperature::measure(*m_fi, kMwReferenceCelsius);

        pass.record(0, "ALC Log Break Pt Delta", box.term(0.026), [&] {
            // The searches need a known start, and a pass that follows another would otherwise
            // find the latches where the last one left them, with the break point at 4095.
            setLatches(*m_fi, {{mw::ALC_LVL_DAC, 22000}, {rf::ALC_MOD_OFFSET_DAC, 2048}, {mw::LOG_BREAKPT_DAC, 0}});
            waitUntilSettled(*m_fi, kMwLowBandDetectorWait, mw_point::LOBx10);
            const double bottom = loggerV(-0.4, mw_point::LOBx10);

            // Nothing else is written between the two readings, so the change in DET_LVL comes
            // from the break point. Searching again here would mix in a small shift of the
            // detector level.
            m_fi->setLatch(mw::LOG_BREAKPT_DAC, 4095);
            m_fi->delayMsec(250);
            logText(MEDIUM, "Log Break Point DAC being set to max 4095.\n");
            return readPoint(*m_fi, mw_point::DET_LVL) - bottom;
        });
    });
}

double TestMwAlcLogBreakpt::loggerV(double targetVolts, const char* point)
{
    // The level search runs only if the offset search succeeded, as it starts from the level
    // reached there.
    const bool steered =
        searchDac(*m_fi, kCoarseSearch.at(point).to(targetVolts),
                  "\nMoving ALC_MOD_OFFSET_DAC such that %s detector output is at %f V with Log Break Point DAC at 0.",
                  point, targetVolts) &&
        searchDac(*m_fi, kFineSearch.at(point).to(targetVolts),
                  "\nMoving ALC_LVL_DAC such that %s detector output is at %f V with Log Break Point DAC at 0.", point,
                  targetVolts);
    return steered ? readPoint(*m_fi, mw_point::DET_LVL) : kFailedSearch;
}
