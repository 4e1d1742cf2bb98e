#include "selftest/baseband/OffsetRange.h"

namespace {

struct Readings {
    double trueSide;
    double barSide;
};

} // namespace

void recordOffsetRange(Pass& pass, const OffsetRange& range, OffsetRange::Terms terms,
                       FunctionRef<double(Side side, uint32_t code)> measure)
{
    int index = range.firstIndex;
    const auto recordSides = [&](OffsetRange::Names names, uint32_t code, double term) {
        const double trueSide = pass.record(index++, names.trueSide, term, [&] { return measure(Side::True, code); });
        const double barSide = pass.record(index++, names.barSide, term, [&] { return measure(Side::Bar, code); });
        return Readings{trueSide, barSide};
    };

    const Readings min = recordSides(range.min, 0, 0.0);
    recordSides(range.mid, kDacMid, 0.0);
    const Readings max = recordSides(range.max, kDacMax, terms.max);
    pass.record(index, range.delta.trueSide, terms.delta, [&] { return max.trueSide - min.trueSide; });
    pass.record(index + 1, range.delta.barSide, terms.delta, [&] { return max.barSide - min.barSide; });
}
