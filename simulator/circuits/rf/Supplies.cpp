/*
 * Registers the supply points, most of them at fixed voltages, when it is constructed. The level
 * circuits look up +5VF, +15VAF and -15VAF by name, so a new value there also shifts their clamps
 * and temperature compensation.
 */
#include "simulator/circuits/rf/Supplies.h"

namespace sim {
namespace {

constexpr std::pair<const char*, double> kRails[] = {
    {"RF: +5VF", 5.19},  {"RF: +15VAF", 15.04}, {"RF: -15VAF", -14.97},      {"RF: +32VAF", 31.9},
    {"RF: +9VAF", 9.03}, {"RF: -7V", -6.98},    {"RF: MOD_ABUS_GND", 0.001},
};

void addRfAttenuatorSupplies(Backplane& backplane)
{
    backplane.addPoint("RF: +10VF", 10.02);
    backplane.addPoint("RF: -10VF", -9.97);

    // The LED's forward voltage falls as it warms up.
    backplane.addPoint("RF: ABUS_LEDBUS", 4.89 + backplane.drift(-0.035));

    constexpr uint32_t kProtectionNotTripped = 0x01;
    backplane.addStatus("RF: INT_CONDITION", [] { return kProtectionNotTripped; });
}

} // namespace

Supplies::Supplies(Backplane& backplane)
{
    for (const auto& [point, volts] : kRails) {
        backplane.addPoint(point, volts);
    }
    // 10 mV per degree: 25 C reads 0.25 V.
    backplane.addPoint("RF: ALC_TC", 0.01 * backplane.profile.celsius);
    // With a microwave board present, neither these points nor the protection bit are added.
    if (!backplane.profile.hasBoard("MW")) {
        addRfAttenuatorSupplies(backplane);
    }
}

} // namespace sim
