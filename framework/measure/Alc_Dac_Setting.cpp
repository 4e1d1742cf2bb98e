/*
 * Drops the gate-hold latch around the base class's write; an inapplicable value touches neither
 * latch.
 */
#include "framework/measure/Alc_Dac_Setting.h"

#include "framework/support/Latches.h"

void Alc_Dac_Setting::applySetting(double value)
{
    if (isApplicable(value)) {
        m_fi->setLatch(rf::ALC_INT_GATE_HOLD, 0);
        Dac_Setting::applySetting(value);
        m_fi->setLatch(rf::ALC_INT_GATE_HOLD, 1);
    }
}
