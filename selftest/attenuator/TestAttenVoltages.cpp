/*
 * Records three supply rails in each pass, and two more unless the instrument is a microwave one.
 */
#include "selftest/attenuator/TestAttenVoltages.h"

#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/PointRecords.h"

namespace {

constexpr PointRecord kCommonRails[] = {
    {0, "+5VF", "RF: +5VF"},
    {1, "+15VAF", "RF: +15VAF"},
    {2, "-15VAF", "RF: -15VAF"},
};

// The numbers continue from the common table, so the five records of one pass stay distinct.
constexpr PointRecord kRfAttenuatorRails[] = {
    {3, "+10VF", "RF: +10VF"},
    {4, "-10VF", "RF: -10VF"},
};

} // namespace

int TestAttenVoltages::run()
{
    return runPasses(*this, [&](Pass& pass) {
        recordPoints(pass, *m_fi, kCommonRails);
        if (!CalTestUtils::isMw()) {
            recordPoints(pass, *m_fi, kRfAttenuatorRails);
        }
    });
}
