/*
 * Records true while bit 0 of the RF condition latch is set, and false once it reads clear.
 */
#include "selftest/attenuator/TestAttenRppTrip.h"

#include "framework/support/Latches.h"
#include "selftest/pattern/Pass.h"

namespace {

constexpr uint32_t kNotTripped = 0x01;

} // namespace

int TestAttenRppTrip::run()
{
    return runPasses(*this, [&](Pass& pass) {
        pass.record(0, "RPP Trip Status", [&] { return (m_fi->readLatch(rf::INT_CONDITION) & kNotTripped) != 0; });
    });
}
