/*
 * Puts the baseband board into known states and reads its test points. The three read helpers
 * build on one another, so a reading that goes through them waits 50 ms first.
 */
#include "selftest/baseband/BasebandBoard.h"

#include "framework/utils/CalTestUtils.h"

void silenceChannels(FirmwareInterface& fi, AuxPolarity polarity)
{
    fi.setLatch(bb::ARB_ROUTING_CNTL, kRouteDataLatches);
    for (const BasebandChannel& channel : {kChannelI, kChannelQ}) {
        setLatches(fi, {{channel.data, 0}, {channel.gainDac, 0}, {channel.auxDac, 0}});
        // With Keep, the polarity latches retain whatever was set before.
        if (polarity == AuxPolarity::Clear) {
            fi.setLatch(channel.auxPolarity, 0);
        }
    }
}

void setUpLoPath(FirmwareInterface& fi)
{
    fi.setOutputFrequency(1e9);
    CalTestUtils::rfBypass(false);
    // Zeroes the gain and data before both modulator inputs are disabled below.
    silenceChannels(fi, AuxPolarity::Keep);
    setLatches(fi, kModulatorOffsetsCentred);
    setLatches(fi, {{bb::IQ_ARB_MOD_DISABLE, 1}, {bb::IQ_EXT_IN_MOD_DISABLE, 1}});
}

double readAfterSettling(FirmwareInterface& fi, const char* point)
{
    fi.delayMsec(50);
    return readPoint(fi, point, kBasebandSampling);
}

double readAndLog(FirmwareInterface& fi, const char* point)
{
    const double volts = readAfterSettling(fi, point);
    logText(MEDIUM, "Measured abus %s is %f\n", point, volts);
    return volts;
}

double readAtCode(FirmwareInterface& fi, const char* latch, uint32_t code, const char* point)
{
    logText(MEDIUM, "Latch %s to %d\n", latch, static_cast<int>(code));
    // The write must precede the read, whose delay lets the new level settle.
    fi.setLatch(latch, code);
    return readAndLog(fi, point);
}
