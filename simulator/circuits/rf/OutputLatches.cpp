/*
 * Registers the output section's latches with the backplane and keeps references to them, through
 * which the other circuits read and write.
 */
#include "simulator/circuits/rf/OutputLatches.h"

namespace sim {

// Modulation finds its latches by name, so those strings must match the ones it uses. Several
// starting values are neutral: 255 switches every attenuator section out, 2048 puts the reference
// and log offset DACs at mid-scale, and 2091 cancels the temperature compensation. The power limit
// starts at full scale, its highest clamp. Its pointer is null up to hardware id 4, so users have
// to test it first.
OutputLatches::OutputLatches(Backplane& backplane)
    : attenuator{backplane.addLatch("RF: ATTEN", 8, 255)},
      bandSelect{backplane.addLatch("RF: RF_BAND_SEL", 3, 1)},
      modulationPath{backplane.addLatch("RF: MOD_PATH", 8)},
      pulseMux{backplane.addLatch("RF: RF_PULSE_MOD_MUX", 3, 1)},
      amEnable{backplane.addLatch("RF: ALC_AM_ENABLE", 2)},
      amInputDac{backplane.addLatch("RF: ALC_AM_INPUT_DAC", 12)},
      referenceDac{backplane.addLatch("RF: ALC_REF_DAC", 12, 2048)},
      temperatureDac{backplane.addLatch("RF: ALC_TC_ADJ_DAC", 12, 2091)},
      biasDac{backplane.addLatch("RF: ALC_MOD_BIAS_DAC", 12, 2048)},
      offsetDac{backplane.addLatch("RF: ALC_MOD_OFFSET_DAC", 12, 2048)},
      detectorBandwidth{backplane.addLatch("RF: ALC_DET_BW_SEL", 3, 7)},
      detectorOffsetDac{backplane.addLatch("RF: ALC_DETECTOR_OFFSET_DAC", 12, 2048)},
      bulkResistanceDac{backplane.addLatch("RF: ALC_BULK_R_DAC", 12, 2048)},
      logOffsetDac{backplane.addLatch("RF: ALC_LOG_OFFSET_DAC", 12, 2048)},
      notBlanked{backplane.addLatch("RF: ALC_BLANK_L", 1, 1)},
      notHeld{backplane.addLatch("RF: ALC_INT_GATE_HOLD", 1, 1)},
      holdMux{backplane.addLatch("RF: ALC_HOLD_MUX", 3, 1)},
      openLoop{backplane.addLatch("RF: ALC_OPEN_LOOP_H", 1)},
      rfOn{backplane.addLatch("RF: ALC_RF_OFF_L", 1)},
      speedUp{backplane.addLatch("RF: ALC_SPEEDUP", 1, 1)},
      powerLimitDac{backplane.profile.rfHardwareId() > 4 ? &backplane.addLatch("RF: POWER_LIMIT_DAC", 12, 4095)
                                                         : nullptr}
{}

} // namespace sim
