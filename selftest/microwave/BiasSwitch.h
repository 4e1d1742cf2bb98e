#pragma once

#include "framework/host/FirmwareInterface.h"

#include <cstdint>

/// A switch among the bits of a bias board's control latch.
struct BiasSwitch {
    const char* latch;
    uint8_t offMask; ///< the bits that stay; as the latch is a byte wide, none above bit 7 does
    uint8_t onBits;

    void turnOff(FirmwareInterface& fi, int waitMsec) const
    {
        fi.setLatch(latch, fi.readLatch(latch) & offMask);
        fi.delayMsec(waitMsec);
    }

    void turnOn(FirmwareInterface& fi, int waitMsec) const
    {
        fi.setLatch(latch, fi.readLatch(latch) | onBits);
        fi.delayMsec(waitMsec);
    }
};

/// The current of an amplifier stage, from the drop across the resistor that feeds it.
constexpr double stageMilliamps(double supplyVolts, double stageVolts, double ohms)
{
    return (supplyVolts - stageVolts) / ohms * 1000.0;
}
