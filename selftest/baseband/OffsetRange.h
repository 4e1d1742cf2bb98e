#pragma once

#include "selftest/baseband/BasebandBoard.h"
#include "selftest/pattern/Pass.h"

/// Eight records in a row: both sides of a differential output at the lowest, middle and highest code of an offset
/// DAC, and then the span of each side.
struct OffsetRange {
    struct Names {
        const char* trueSide;
        const char* barSide;
    };

    /// Temperature terms. That of the highest code does not enter the span.
    struct Terms {
        double max = 0.0;
        double delta = 0.0;
    };

    int firstIndex;
    Names min;
    Names mid;
    Names max;
    Names delta;
};

void recordOffsetRange(Pass& pass, const OffsetRange& range, OffsetRange::Terms terms,
                       FunctionRef<double(Side side, uint32_t code)> measure);
