#pragma once

#include "framework/registry/Routine.h"

/// Has the firmware check the ARB's data path, at the highest sample rate of the generator option, first round the
/// data-path device and then through it.
class TestOxbDataPath : public Routine {
public:
    explicit TestOxbDataPath(FirmwareInterface* fi) : Routine{fi, 708, "Data Path CRC Test"} {}

    int run() override;

private:
    static double dataPathTest(int withDevice);
};
