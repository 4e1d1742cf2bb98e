/*
 * Registers the level board's latches with the backplane and keeps references to those that the
 * attenuator, level loop, modulators and detectors share. Those classes pass no levels to each
 * other through here: one writes a code, another reads it when it next computes.
 */
#include "simulator/circuits/microwave/MwLevelLatches.h"

namespace sim {

// The start codes are working points. A detector DAC at 2048 gives a trim of 2048 / 2048 - 1 = 0,
// and a modulator gain of 90 gives a slope of (90 + 38) / 128 = 1.
MwLevelLatches::MwLevelLatches(Backplane& backplane)
    : levelDac{backplane.addLatch("MW: ALC_LVL_DAC", 16, 32768)},
      amDisabled{backplane.addLatch("MW: ALC_AM_ENABLE_L", 1, 1)},
      detectorOffsetDac{backplane.addLatch("MW: DET_OFFSET_DAC", 12, 2048)},
      bulkResistanceDac{backplane.addLatch("MW: ALC_BULK_R_DAC", 12, 2048)},
      breakPointDac{backplane.addLatch("MW: LOG_BREAKPT_DAC", 12, 2048)},
      limitDac{backplane.addLatch("MW: POWER_LIMIT_DAC", 12, 4095)},
      limitSelect{backplane.addLatch("MW: POWER_LIMIT_SEL", 2)},
      notBlanked{backplane.addLatch("MW: ALC_BLANK_L", 1, 1)},
      notHeld{backplane.addLatch("MW: ALC_HOLD_L", 1, 1)},
      holdMux{backplane.addLatch("MW: ALC_HOLD_MUX", 3, 1)},
      openLoop{backplane.addLatch("MW: ALC_OPEN_LOOP_H", 1)},
      notSpedUp{backplane.addLatch("MW: ALC_SPEEDUP_L", 1, 1)},
      rfOn{backplane.addLatch("MW: ALC_RF_OFF_L", 1)},
      offsetDac{backplane.addLatch("MW: ALC_MOD_OFFSET_DAC", 12, 2048)},
      linearityDac{backplane.addLatch("MW: ALC_MOD_LIN_DAC", 12, 2048)},
      gain{backplane.addLatch("MW: ALC_MODGAIN", 8, 90)},
      driverOn{backplane.addLatch("MW: MOD_OUT_OFF_L", 1, 1)},
      driverOpen{backplane.addLatch("MW: MOD_OUT_OPEN_H", 1)}
{
    // Registered by name alone; no member refers to it.
    backplane.addLatch("MW: TEST_REGISTER", 32);

    // These change nothing at DC.
    backplane.addLatch("MW: LB_DET_BW_SEL", 3, 7);
    backplane.addLatch("MW: BURST_PULSE_MUX", 3, 1);
    backplane.addLatch("MW: DETLVL_X11_L", 1, 1);
    backplane.addLatch("MW: ALT_POWER_MUX", 3);
}

} // namespace sim
