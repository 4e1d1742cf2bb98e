/*
 * Judges three test points from a table; it changes no settings itself, so no guard saves anything
 * ahead of the passes.
 */
#include "selftest/reference/TestRefVoltages.h"

#include "selftest/pattern/PointRecords.h"

namespace {

constexpr PointRecord kRecords[] = {
    {0, "Reference Ground", "RF: REF_ABUS_GND"},
    {1, "+32V Reference Voltage", "RF: +32VAF"},
    {2, "+8.2V Regulator Voltage", "RF: +8.2VREG"},
};

} // namespace

int TestRefVoltages::run()
{
    return runPasses(*this, [&](Pass& pass) { recordPoints(pass, *m_fi, kRecords); });
}
