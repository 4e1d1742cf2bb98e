#pragma once

#include "framework/registry/Routine.h"
#include "selftest/baseband/BasebandBoard.h"

/// Reads both sides of the internal I and Q signals over the range of the modulator's offset DACs.
class TestOxbIntIQOffset : public Routine {
public:
    explicit TestOxbIntIQOffset(FirmwareInterface* fi) : Routine{fi, 801, "Internal IQ Offset"} {}

    int run() override;

private:
    void initBox() const;
    double testOffset(const BasebandChannel& channel, Side side, uint32_t code) const;
};
