#pragma once

#include "framework/registry/Routine.h"

#include <array>

/// The least that an adjustment does when it talks to the host directly: a pattern to copy. No module registers it.
class YourCalOrTest : public Routine {
public:
    explicit YourCalOrTest(FirmwareInterface* fi);

    int run() override;
    /// Non-zero when the instrument is ready.
    virtual int setupForAdjustment();

private:
    bool readChainIndex();
    bool adjust();

    std::array<double, 300> m_chainIndex{};
    int m_points = 0;
};
