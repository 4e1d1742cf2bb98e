/*
 * Measures the multiplier's output detector and then its input detector, and gives the difference,
 * so that a change in the drive isn't taken for a change in the path. The output is read first,
 * while the switch still selects the band.
 */
#include "selftest/microwave/multiplier/PathLevel.h"

#include "framework/support/Hardware.h"
#include "framework/support/Latches.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/MwSettleWaits.h"

PathReading measurePathLevel(FirmwareInterface& fi, std::optional<uint32_t> gainDac)
{
    setLatches(fi, {{mw::MULT20_ATTEN1, kAttenuator8Db}, {mw::MULT20_ATTEN2, kAttenuator8Db}});
    if (gainDac) {
        fi.setLatch(mw::MULT20_GAIN_DAC, *gainDac);
    }
    waitUntilSettled(fi, kMwMultiplierPathWait, mw_point::MULT20_OUTP);
    fi.delayMsec(400);
    const double output = readPoint(fi, mw_point::MULT20_OUTP);

    // The band code must be read before the switch is moved, or there would be nothing to put
    // back.
    const uint32_t band = fi.readLatch(mw::MULT20_SW);
    fi.setLatch(mw::MULT20_SW, kSwitchToInputDetector);
    waitUntilSettled(fi, kMwMultiplierPathWait, mw_point::MULT20_INP);
    const double input = readPoint(fi, mw_point::MULT20_INP);
    fi.setLatch(mw::MULT20_SW, band);

    return {.levelVolts = output - input, .inputVolts = input};
}
