/*
 * Steps shared by the level loop tests: setting the modulator, opening the loop, waiting for the
 * detector and telling which hardware is fitted.
 */
#include "selftest/output/OutputLoop.h"

#include "framework/support/Hardware.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

// Leaves the loop and RF switches alone; a caller sets them itself, by openLoop or its own
// latches.
void setModulatorDacs(FirmwareInterface& fi, const ModulatorCodes& codes)
{
    setLatches(fi, {{rf::ALC_REF_DAC, codes.reference},
                    {rf::ALC_MOD_BIAS_DAC, codes.bias},
                    {rf::ALC_MOD_OFFSET_DAC, codes.offset}});
}

void openLoop(FirmwareInterface& fi)
{
    setLatches(fi, {{rf::ALC_OPEN_LOOP_H, 1}, {rf::ALC_RF_OFF_L, 1}});
}

void detSettled(FirmwareInterface& fi, const SettleWait& wait)
{
    waitUntilSettled(fi, wait, "RF: ALC_DET");
}

bool hasLaterOutputSection()
{
    return CalTestUtils::getHwId("RF") > 4 && !CalTestUtils::isMw();
}

bool hasHighBand()
{
    return CalTestUtils::getFrequencyOption() == 2;
}
