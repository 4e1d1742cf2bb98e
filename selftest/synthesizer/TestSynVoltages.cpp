/*
 * Hands a fixed table of record numbers, labels and measuring points to a shared helper, which
 * records them in every pass.
 */
#include "selftest/synthesizer/TestSynVoltages.h"

#include "selftest/pattern/PointRecords.h"

namespace {

constexpr PointRecord kRecords[] = {
    {0, "Synthesizer Ground", "RF: SYNTH_ABUS_GND"},
    {1, "-7V", "RF: -7V"},
    {2, "+3.3V_SYN", "RF: +3.3_SYN"},
    {3, "-5V_REG", "RF: -5V_REG"},
};

} // namespace

int TestSynVoltages::run()
{
    return runPasses(*this, [&](Pass& pass) { recordPoints(pass, *m_fi, kRecords); });
}
