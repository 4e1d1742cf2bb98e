#pragma once

#include "framework/host/FirmwareInterface.h"
#include "framework/support/ScopeGuard.h"

#include <cstdint>

// A test that throws a loop out of lock on purpose keeps the firmware from reporting that as a fault.

/// The interrupts that stay enabled.
enum class InterruptMask : uint32_t {
    WithoutSynthesizer = 0x3E7,
    WithoutSynthesizerAndReference = 0x367,
};

/// For a test whose latch list puts "RF: INT_ENABLE" back. Gives what that latch held.
uint32_t maskInterrupts(FirmwareInterface& fi, InterruptMask mask);

class [[nodiscard]] MaskedInterrupts : ScopeGuard {
public:
    MaskedInterrupts(FirmwareInterface& fi, InterruptMask mask) : m_fi{fi}, m_enabled{maskInterrupts(fi, mask)} {}
    ~MaskedInterrupts();

private:
    FirmwareInterface& m_fi;
    uint32_t m_enabled;
};
