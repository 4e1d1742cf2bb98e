#include "selftest/baseband/TestOxbArbFpga.h"

#include "framework/support/Latches.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/RegisterPatterns.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{bb::ARB_LEDS};

} // namespace

int TestOxbArbFpga::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [](Pass& pass) { pass.record(0, "ARB FPGA communication", [] { return fpgaComm(); }); });
}

bool TestOxbArbFpga::fpgaComm()
{
    return testRegisterPatterns(bb::ARB_LEDS, 16);
}
