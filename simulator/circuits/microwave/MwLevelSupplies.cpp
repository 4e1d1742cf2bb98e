/*
 * Gives the level board's supply test points their voltages once, at construction. Most come from
 * a table; the others have a temperature drift added or depend on the instrument's top frequency.
 */
#include "simulator/circuits/microwave/MwLevelSupplies.h"

#include <algorithm>

namespace sim {
namespace {

// The -10VF entry shares its constant with the limit DAC's reference in MwDetectors, so the
// reading and the limit agree.
constexpr std::pair<const char*, double> kRails[] = {
    {"MW: ACOM_56", 0.002}, {"MW: +1.2VD", 1.21},
    {"MW: +10VF", 10.01},   {"MW: -10VF", MwLevelSupplies::kNegativeReferenceVolts},
    {"MW: +2.5VD", 2.49},   {"MW: +2.5V_REF_48", 2.501},
    {"MW: +3.00VD", 3.01},  {"MW: +8VA", 8.03},
    {"MW: -12VF", -11.96},
};

/// The most negative reading that the board's test bus can give.
constexpr double kBusFloorVolts = -9.9;

} // namespace

MwLevelSupplies::MwLevelSupplies(Backplane& backplane)
{
    for (const auto& [point, volts] : kRails) {
        backplane.addPoint(point, volts);
    }
    backplane.addPoint("MW: +12VA", 12.03 + backplane.drift(-0.064));
    backplane.addPoint("MW: +12VF", 11.95 + backplane.drift(-0.055));
    backplane.addPoint("MW: -5VA", -5.02 + backplane.drift(0.046));
    // A sum of -11.2 V would read as -9.9 V.
    backplane.addPoint("MW: -9VPTAT", std::max(-9.55 + backplane.drift(-1.65), kBusFloorVolts));

    // An instrument that ends at exactly 20 GHz has no such load and reads 5.11 V.
    const bool doublerLoadsRail = backplane.maxFrequencyHz() > 20e9;
    backplane.addPoint("MW: +5VF", doublerLoadsRail ? 5.0 : 5.11);
}

} // namespace sim
