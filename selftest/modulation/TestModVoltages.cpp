/*
 * Reads four fixed test points of the modulation circuits in each pass, straight from a table of
 * index, name and point.
 */
#include "selftest/modulation/TestModVoltages.h"

#include "selftest/pattern/PointRecords.h"

namespace {

constexpr PointRecord kRecords[] = {
    {0, "+9VAF", "RF: +9VAF"},
    {1, "+2V_REF", "RF: +2V_REF"},
    {2, "+10V_REF", "RF: +10V_REF"},
    {3, "Modulation Ground", "RF: MOD_ABUS_GND"},
};

} // namespace

int TestModVoltages::run()
{
    return runPasses(*this, [&](Pass& pass) { recordPoints(pass, *m_fi, kRecords); });
}
