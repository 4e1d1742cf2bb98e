/*
 * Judges eleven supply test points from a table, one record each, with standard sampling.
 */
#include "selftest/supply/TestPowerSupply.h"

#include "selftest/pattern/PointRecords.h"

namespace {

// The index selects the host's limits, so renumbering a row would judge it by another row's
// limits.
constexpr PointRecord kRecords[] = {
    {0, "+15A", "RF: +15VAF"},         {1, "-15A", "RF: -15VAF"},      {2, "+5.2A", "RF: +5VF"},
    {3, "+32A", "RF: +32VAF"},         {4, "+9A", "RF: +9VAF"},        {5, "-7A", "RF: -7V"},
    {6, "+5.1SB", "RF: DIG_+5.1VSBF"}, {7, "+5.1D", "RF: DIG_+5VDF"},  {8, "+3.35D", "RF: DIG_+3.3VDF"},
    {9, "+12D", "RF: DIG_+12VDF"},     {10, "V_FAN", "RF: DIG_V_FAN"},
};

} // namespace

int TestPowerSupply::run()
{
    return runPasses(*this, [&](Pass& pass) { recordPoints(pass, *m_fi, kRecords); });
}
