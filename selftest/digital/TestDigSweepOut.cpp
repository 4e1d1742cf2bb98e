/*
 * Puts the sweep output through four combinations of select latch and DAC code, and records the
 * voltage at the connector for each.
 */
#include "selftest/digital/TestDigSweepOut.h"

#include "framework/support/Hardware.h"
#include "framework/support/Latches.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{rf::SWEEP_OUT_DAC, rf::SWEEP_OUT_DAC_SEL};

struct SweepRecord {
    int index;
    const char* name;
    int select;
    int code;
};

// The disabled row uses the full-scale code on purpose: an output that failed to switch off would
// show a high level, which code 0 could not reveal.
constexpr SweepRecord kRecords[] = {
    {.index = 0, .name = "Sweep Out Disabled", .select = 0, .code = 4095},
    {.index = 1, .name = "Sweep Out Min", .select = 1, .code = 0},
    {.index = 2, .name = "Sweep Out Mid", .select = 1, .code = 2048},
    {.index = 3, .name = "Sweep Out Max", .select = 1, .code = 4095},
};

} // namespace

int TestDigSweepOut::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [&](Pass& pass) {
        for (const SweepRecord& row : kRecords) {
            pass.record(row.index, row.name, [&] {
                // Each row writes both latches, so no row depends on the one before it.
                setLatches(*m_fi, {{rf::SWEEP_OUT_DAC_SEL, row.select}, {rf::SWEEP_OUT_DAC, row.code}});
                m_fi->delayMsec(250);
                return readPoint(*m_fi, "RF: SWP_OUT_BNC");
            });
        }
    });
}
