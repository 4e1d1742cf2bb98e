#pragma once

#include "framework/registry/Routine.h"
#include "selftest/baseband/BasebandBoard.h"

/// Reads the external I and Q outputs over both ranges of their common-mode DACs, and at the ends of the main DACs.
class TestOxbExtIQOffset : public Routine {
public:
    explicit TestOxbExtIQOffset(FirmwareInterface* fi) : Routine{fi, 803, "External Out IQ Offset"} {}

    int run() override;

private:
    enum class Mode { Normal, Fine };

    void initBox() const;
    double testOffset(const BasebandChannel& channel, Side side, Mode mode, uint32_t code) const;
    double testDacToExtOut(const BasebandChannel& channel, uint32_t code) const;
};
