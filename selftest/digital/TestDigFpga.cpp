/*
 * Runs write-and-read patterns on one test register in each of three FPGAs, with a record for
 * each. The patterns overwrite the registers, so they are saved first.
 */
#include "selftest/digital/TestDigFpga.h"

#include "framework/support/Latches.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/RegisterPatterns.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{rf::PCI_TEST_REGISTER, rf::TEST_LATCH, rf::REF_TEST_LATCH};

constexpr int kPciBridge = 0;
constexpr int kAnalog = 1;

} // namespace

int TestDigFpga::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [](Pass& pass) {
        pass.record(0, "PCI Bridge FPGA Comm", [] { return fpgaComm(kPciBridge); });
        pass.record(1, "Analog FPGA Comm", [] { return fpgaComm(kAnalog); });
        pass.record(2, "Reference FPGA Comm", [] { return refFpgaComm(); });
    });
}

bool TestDigFpga::fpgaComm(int which)
{
    // Any value other than kPciBridge selects the analog FPGA. Both registers are tested over 32
    // bits, the reference FPGA's over 8.
    return testRegisterPatterns(which == kPciBridge ? rf::PCI_TEST_REGISTER : rf::TEST_LATCH, 32);
}

bool TestDigFpga::refFpgaComm()
{
    return testRegisterPatterns(rf::REF_TEST_LATCH, 8);
}
