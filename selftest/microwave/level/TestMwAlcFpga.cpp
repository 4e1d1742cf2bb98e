/*
 * Runs test patterns over the 32 bits of TEST_REGISTER and records the one verdict, with the
 * register in the saved list because the patterns overwrite it.
 */
#include "selftest/microwave/level/TestMwAlcFpga.h"

#include "framework/support/Latches.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/RegisterPatterns.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{mw::TEST_REGISTER};

} // namespace

int TestMwAlcFpga::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [](Pass& pass) { pass.record(0, "ALC FPGA Comm", [] { return fpgaComm(); }); });
}

bool TestMwAlcFpga::fpgaComm()
{
    return testRegisterPatterns(mw::TEST_REGISTER, 32);
}
