/*
 * Registers the board's points, latches and revision codes with the backplane, and does nothing
 * after that. The object keeps no state, and none of the callbacks refers back to it.
 */
#include "simulator/circuits/digital/DigitalBoard.h"

namespace sim {
namespace {

constexpr std::pair<const char*, double> kRails[] = {
    {"RF: DIG_DCOM", 0.002},       {"RF: DIG_+5.1VSBF", 5.12},  {"RF: DIG_+3.3VDF", 3.34},
    {"RF: DIG_+5VDF", 5.07},       {"RF: DIG_+12VDF", 12.05},   {"RF: DIG_BR_VCCO_3.3", 3.31},
    {"RF: DIG_BR_VCCAUX", 2.49},   {"RF: DIG_BR_VCCINT", 1.21}, {"RF: DIG_BR_VCCO_3.00", 3.01},
    {"RF: DIG_+2.5ADCREF", 2.501},
};

} // namespace

DigitalBoard::DigitalBoard(Backplane& backplane)
{
    for (const auto& [point, volts] : kRails) {
        backplane.addPoint(point, volts);
    }
    backplane.addPoint("RF: DIG_V_FAN", 10.5 + backplane.drift(3.0));
    // The sensor gives 10 mV per kelvin, so 25 degrees Celsius reads 2.98 V.
    backplane.addPoint("RF: DIG_TEMP_SENSE", 0.01 * (backplane.profile.celsius + 273.15));

    backplane.addLatch("RF: PCI_TEST_REGISTER", 32);
    backplane.addLatch("RF: TEST_LATCH", 32);
    backplane.addLatch("RF: REF_TEST_LATCH", 8);
    backplane.addLatch("RF: INT_ENABLE", 10, 0x3FF);
    backplane.addStatus("RF: ANALOG_FPGA_REVISION", [] { return 12; });
    backplane.addStatus("RF: PCI_FPGA_REVISION", [] { return 7; });
    backplane.addStatus("RF: REF_FPGA_REVISION", [] { return 4; });

    const Latch& sweep = backplane.addLatch("RF: SWEEP_OUT_DAC", 12);
    const Latch& sweepSelected = backplane.addLatch("RF: SWEEP_OUT_DAC_SEL", 1);
    // The DAC reaches the connector only while its select latch is set: code 2048 then gives 5.004
    // V. Otherwise just the 4 mV offset is left.
    backplane.addPoint("RF: SWP_OUT_BNC",
                       [&] { return 0.004 + (sweepSelected.isSet() ? 10.0 * sweep.code() / 4096 : 0); });
}

} // namespace sim
