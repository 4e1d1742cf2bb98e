#pragma once

#include "simulator/circuits/baseband/Arb.h"

namespace sim {

/// The baseband board's rails, test registers and clocks, and the firmware's diagnostics of its memories and data path.
class BasebandDigital {
public:
    /// A word of memory that does not hold what is written to it.
    struct BadWord {
        uint32_t address;
        uint32_t bank = 0; ///< matters only in the I&Q and marker memories
    };

    BasebandDigital(Backplane& backplane, Arb& arb);

    // For a test to break.
    double sampleClockHz = 500e6;
    std::vector<BadWord> badWords;
    int badPageLines = 0;
    uint32_t badFpgaBits = 0;   ///< I in the upper half, Q in the lower
    uint32_t badDeviceBits = 0; ///< the same, in the device that the data path can go round

private:
    void addMemoryTests(CommandParser& commands);
    int countBadWords(double start, double length) const;

    const Latch& m_bank;
    int m_memoryFailures = 0;
    int m_pageFailures = 0;
    bool m_printing = false;
};

} // namespace sim
