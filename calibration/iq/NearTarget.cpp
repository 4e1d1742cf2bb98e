/*
 * Tells a search that stopped beside its target from one whose reading jumped past it.
 */
#include "calibration/iq/NearTarget.h"

#include "framework/utils/CalTestUtils.h"

#include <cmath>

bool endedNearTarget(const MinimizeOffset_Iteration& search, const char* where)
{
    constexpr double kMostTolerances = 10.0;
    const double missVolts = std::abs(search.getMeas() - search.getDesiredMeas());
    // At a tolerance of 0.15 V, a miss of 1.4 V passes and one of 1.6 V fails.
    if (missVolts > kMostTolerances * search.getTolerance()) {
        logError(where, "The detector jumped past its target, and no code comes nearer than %f V.\n", missVolts);
        return false;
    }
    return true;
}
