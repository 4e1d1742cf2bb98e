#include "selftest/baseband/TestOxbIntFpga.h"

#include "framework/support/Latches.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/RegisterPatterns.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{bb::SCRATCHPAD};

} // namespace

int TestOxbIntFpga::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [](Pass& pass) { pass.record(0, "IF FPGA communication", [] { return fpgaComm(); }); });
}

bool TestOxbIntFpga::fpgaComm()
{
    return testRegisterPatterns(bb::SCRATCHPAD, 32);
}
