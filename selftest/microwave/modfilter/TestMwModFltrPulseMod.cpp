/*
 * Checks at 4 GHz how far the high-band detector falls when the pulse modulator cuts the output.
 * With the loop open, the detector is first steered to -0.75 V, and the pulse latch is switched
 * only once that has succeeded. A failed search is returned as the result, before the pulse latch
 * is touched.
 */
#include "selftest/microwave/modfilter/TestMwModFltrPulseMod.h"

#include "framework/measure/DacSearch.h"
#include "selftest/microwave/AlcDetectorSearch.h"
#include "selftest/microwave/MwLatchLists.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/MwSettleWaits.h"
#include "selftest/pattern/LevelLoopSteps.h"
#include "selftest/pattern/Pass.h"

int TestMwModFltrPulseMod::run()
{
    const SavedLatches saved{kMwPathLatches};

    return runPasses(*this, [&](Pass& pass) {
        initOutputAt(*m_fi, 4e9);
        pass.record(0, "Pulse Disabled", [&] { return measPulseOff(); });
    });
}

/// The RF is brought up first: a path that is dead would otherwise pass for a modulator that is off.
double TestMwModFltrPulseMod::measPulseOff()
{
    setLatches(*m_fi, {{rf::ALC_AM_ENABLE, 0},
                       {mw::ALC_LVL_DAC, 41000},
                       {rf::ALC_MOD_OFFSET_DAC, 2048},
                       {mw::ALC_MOD_OFFSET_DAC, 2048},
                       {mw::ALC_OPEN_LOOP_H, 1},
                       {mw::ALC_RF_OFF_L, 1},
                       {mw::MULT20_ATTEN1, 50},
                       {mw::MULT20_ATTEN2, 55}});
    waitUntilSettled(*m_fi, kMwHighBandDetectorWait, mw_point::HIBx10);
    if (!setAlcDetOut()) {
        return kFailedSearch;
    }

    m_fi->setLatch(rf::RF_PULSE_MOD_MUX, 0);
    m_fi->delayMsec(200);
    const double volts = readPoint(*m_fi, mw_point::HIBx10);
    // The latch list above does not include this one, so leaving it at 0 could let the next pass
    // search with the output still cut.
    m_fi->setLatch(rf::RF_PULSE_MOD_MUX, 1);
    return volts;
}

bool TestMwModFltrPulseMod::setAlcDetOut()
{
    // A reading from -0.76 V to -0.74 V meets the target. Fields not named here, such as upper and
    // start, keep their defaults.
    return steerAlcDetector(*m_fi, {.lower = 200,
                                    .delayMsec = 600,
                                    .sampling = {Averages{200}, PeriodUsec{50}},
                                    .targetVolts = -0.75,
                                    .toleranceVolts = 0.01});
}
