/*
 * Publishes one of two fixed sets of gate voltages as test points, chosen by the hardware ID of
 * the RF board and the presence of the MW board.
 */
#include "simulator/circuits/rf/AmplifierGates.h"

namespace sim {
namespace {

using Gate = std::pair<const char*, double>;

// Both tables must have the same number of rows, or the choice between them in the loop below does
// not compile.
constexpr Gate kEarlyGates[] = {
    {"RF: RF_LB3_GATE", -1.12}, {"RF: RF_HB0_GATE", -0.52}, {"RF: RF_HB1_GATE", -0.58},
    {"RF: RF_HB2_GATE", -0.71}, {"RF: RF_HB3_GATE", -0.83}, {"RF: RF_HB4_GATE", -1.24},
};

constexpr Gate kLaterGates[] = {
    {"RF: RF_LB1_GATE", 0.48}, {"RF: RF_LB2_GATE", 0.61},  {"RF: RF_LB3_GATE", -1.43},
    {"RF: RF_HB1_GATE", 0.53}, {"RF: RF_HB5_GATE", -0.92}, {"RF: RF_HB6_GATE", -1.31},
};

} // namespace

AmplifierGates::AmplifierGates(Backplane& backplane)
{
    // With an MW board the early set applies even when the ID is above 4.
    const bool later = backplane.profile.rfHardwareId() > 4 && !backplane.profile.hasBoard("MW");
    for (const auto& [point, volts] : later ? kLaterGates : kEarlyGates) {
        backplane.addPoint(point, volts);
    }
}

} // namespace sim
