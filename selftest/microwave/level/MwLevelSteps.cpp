/*
 * Gives the level board's tests a short modulator reading and a common open-loop starting state
 * for the low band.
 */
#include "selftest/microwave/level/MwLevelSteps.h"

#include "framework/measure/Abus_Meas.h"
#include "selftest/microwave/MwPoints.h"

double readModulator(FirmwareInterface& fi, const char* point)
{
    // 200 samples at 100 microseconds span about 20 ms.
    return Abus_Meas{&fi, point, 0.0, 10, Averages{200}, PeriodUsec{100}}.makeMeas();
}

void openLowBandLoop(FirmwareInterface& fi, int levelDac, int biasDac, int offsetDac)
{
    // 2048 is the middle of a 12-bit DAC. Level, bias and offset are the caller's, and the list
    // puts them ahead of the latches that open the loop and turn the RF on.
    setLatches(fi, {{mw::ALC_LVL_DAC, levelDac},
                    {rf::ALC_MOD_BIAS_DAC, biasDac},
                    {rf::ALC_MOD_OFFSET_DAC, offsetDac},
                    {mw::ALC_MOD_OFFSET_DAC, 2048},
                    {mw::ALC_OPEN_LOOP_H, 1},
                    {mw::ALC_RF_OFF_L, 1},
                    {mw::DET_OFFSET_DAC, 2048},
                    {mw::ALC_BULK_R_DAC, 2048},
                    {mw::LOG_BREAKPT_DAC, 2048}});
    // Callers can read the low-band detector on return without a wait of their own.
    waitUntilSettled(fi, kAlcDetectorWait, mw_point::LOBx10);
}
