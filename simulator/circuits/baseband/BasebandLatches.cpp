/*
 * Creates the signal path's registers on the backplane, with their widths and starting codes, and
 * keeps references through which the firmware and the circuits share them. The backplane must
 * therefore keep the latches in place for as long as this struct is in use. At the start
 * IqFirmware reads the source as external, since the internal path begins disabled.
 */
#include "simulator/circuits/baseband/BasebandLatches.h"

namespace sim {
namespace {

constexpr uint32_t kMidScale = 32768;

BasebandLatches::Channel addChannel(Backplane& backplane, const std::string& letter)
{
    return {
        .data = backplane.addLatch("BB: ARB_" + letter + "_DATA", 16),
        .gainDac = backplane.addLatch("BB: IQ_" + letter + "_GAIN_DAC", 10, 512),
        .auxDac = backplane.addLatch("BB: IQ_" + letter + "_OFFSET_DAC", 10),
        .auxNegative = backplane.addLatch("BB: IQ_" + letter + "_OFFSET_POLARITY", 1),
        .modulatorOffsetDac = backplane.addLatch("BB: KEST_" + letter + "_OFFSET_DAC", 16, kMidScale),
        .commonModeDac = backplane.addLatch("BB: IQ_EXT_" + letter + "_CM_DAC", 16, kMidScale),
    };
}

} // namespace

// The channels stand in the order of IqChannel, because kI and kQ index the array. The pre-level,
// LO bias and quadrature DACs start at the factory values of their arrays in BasebandArrays.
BasebandLatches::BasebandLatches(Backplane& backplane)
    : routing{backplane.addLatch("BB: ARB_ROUTING_CNTL", 16, 0xBC0F)},
      coefficients{&backplane.addLatch("BB: ARB_MULT_COEFF_A", 16), &backplane.addLatch("BB: ARB_MULT_COEFF_B", 16),
                   &backplane.addLatch("BB: ARB_MULT_COEFF_C", 16), &backplane.addLatch("BB: ARB_MULT_COEFF_D", 16)},
      channels{addChannel(backplane, "I"), addChannel(backplane, "Q")},
      internalDisabled{backplane.addLatch("BB: IQ_ARB_MOD_DISABLE", 1, 1)},
      externalDisabled{backplane.addLatch("BB: IQ_EXT_IN_MOD_DISABLE", 1)},
      externalCalSwitch{backplane.addLatch("BB: IQ_EXT_IN_CAL_ENABLE", 1)},
      commonModeFine{backplane.addLatch("BB: IQ_CM_DAC_FINE_ENABLE", 1)},
      prelevelDac{backplane.addLatch("BB: PRE_LEVEL_REF_DAC", 16, 24000)},
      loBiasDac{backplane.addLatch("BB: VBLO_DAC", 16, 43000)},
      quadratureDac{backplane.addLatch("BB: QUAD_DAC", 16, kMidScale)},
      filter{backplane.addLatch("BB: FILTER_SELECT", 8)}
{
    // Without effect here: nothing is plugged into the external inputs, and the DAC device's modes are not modelled.
    backplane.addLatch("BB: IQ_EXT_IN_ENABLE", 1, 1);
    for (const char* number : {"0C", "0E", "0F", "10", "12"}) {
        backplane.addLatch(std::string{"BB: IQ_DAC_REG_"} + number, 8);
    }
}

} // namespace sim
