/*
 * Narrows the enabled interrupts by a mask and hands back the former set, so that it can be
 * restored.
 */
#include "selftest/pattern/Interrupts.h"

#include "framework/support/Latches.h"

uint32_t maskInterrupts(FirmwareInterface& fi, InterruptMask mask)
{
    const uint32_t enabled = fi.readLatch(rf::INT_ENABLE);
    // The AND only clears bits, so an interrupt that was off stays off.
    fi.setLatch(rf::INT_ENABLE, enabled & static_cast<uint32_t>(mask));
    return enabled;
}

MaskedInterrupts::~MaskedInterrupts()
{
    m_fi.setLatch(rf::INT_ENABLE, m_enabled);
}
