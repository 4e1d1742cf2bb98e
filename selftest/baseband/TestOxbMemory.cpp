/*
 * Makes five records: page addressing, two small sequencer memories tested in one go each, then
 * the data and marker RAM bank by bank. Each test yields a failure count, which is logged even
 * when it is 0. The two banked tests share one loop, and a BankedMemory supplies what differs
 * between them. Because that loop can end early on an abort, both are recorded as interruptible.
 */
#include "selftest/baseband/TestOxbMemory.h"

#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/Pass.h"

namespace {

constexpr int kBanks = 256;
constexpr int kBankLength = 0x1000;

/// One for each of the first three records, and one for each bank.
constexpr int kProgressSteps = 3 + 2 * kBanks;

struct BankedMemory {
    uint32_t address;
    int width;
    // Progress steps finished before bank 0 of this memory: 3 for the data RAM, and 3 + 256 = 259
    // for the marker RAM, which is tested after it.
    int stepsBefore;
    void (*logBank)(int bank, uint32_t address, int failures);
    void (*reportStop)(FirmwareInterface& fi, Pass& pass);
};

constexpr BankedMemory kDataRam{
    .address = 0x01100000,
    .width = 32,
    .stepsBefore = 3,
    .logBank =
        [](int bank, uint32_t address, int failures) {
            logText(MEDIUM, "I&Q data RAM, bank %d, start %#X --- %d failures\n", bank, address, failures);
        },
    .reportStop =
        [](FirmwareInterface& /*fi*/, Pass& pass) {
            pass.progress(50);
            logText(MEDIUM, "I&Q data RAM test is stopping because of a failure.\n");
        },
};

constexpr BankedMemory kMarkerRam{
    .address = 0x01200000,
    .width = 8,
    .stepsBefore = 3 + kBanks,
    .logBank =
        [](int bank, uint32_t address, int failures) {
            logText(MEDIUM, "Marker data RAM, bank %d, start %#X --- %d failures\n", bank, address, failures);
        },
    .reportStop =
        [](FirmwareInterface& fi, Pass& /*pass*/) {
            fi.setProgress(100);
            logText(MEDIUM, "Marker data RAM test is stopping because of a failure.\n");
        },
};

bool testSequencerRam()
{
    int failures = 0;
    const bool good = CalTestUtils::testOxbMemory(0x01010000, 8192, 16, true, failures);
    logText(MEDIUM, "Sequencer RAM --- %d failures\n", failures);
    return good;
}

bool testPointerRam()
{
    int failures = 0;
    const bool good = CalTestUtils::testOxbMemory(0x01005000, 256, 16, true, failures);
    logText(MEDIUM, "Dynamic sequencing pointer RAM --- %d failures\n", failures);
    return good;
}

/// Stops at the first bad bank, and at an abort.
bool testBanks(FirmwareInterface& fi, Pass& pass, const BankedMemory& memory)
{
    for (int bank = 0; bank < kBanks; ++bank) {
        // Must come before the test, which is given an address but no bank number.
        fi.setLatch(bb::ARB_SDRAM_BANK, bank);
        // The address moves along with the bank latch: data RAM bank 1 starts at 0x01101000 and
        // bank 255 at 0x011FF000, one bank length below the marker RAM at 0x01200000.
        const uint32_t address = memory.address + bank * kBankLength;
        int failures = 0;
        const bool good = CalTestUtils::testOxbMemory(address, kBankLength, memory.width, true, failures);
        memory.logBank(bank, address, failures);

        // The last data bank gives step 3 + 255 + 1 = 259 of 515 and the first marker bank goes on
        // with 260, so the count runs through both memories. The abort is looked at before the
        // bank's result, so an aborted run does not call reportStop, even on a bad bank.
        if (pass.progress(memory.stepsBefore + bank + 1, kProgressSteps)) {
            return false;
        }
        if (!good) {
            memory.reportStop(fi, pass);
            return false;
        }
    }
    return true;
}

void setPrinting(bool on)
{
    CalTestUtils::writeScpiSource(on ? "DIAG:BBG:TEST:SDR:PRINT ON" : "DIAG:BBG:TEST:SDR:PRINT OFF");
}

} // namespace

int TestOxbMemory::run()
{
    return runPasses(*this, [&](Pass& pass) {
        // The firmware prints only when the debug flag is above ON; at ON itself printing stays
        // off.
        setPrinting(CalTestUtils::getFlagEnum(flag::InteractiveDebug) > ON);
        CalTestUtils::setPercentComplete(0);

        pass.record(0, "Page Addressing", [] {
            int failures = 0;
            const bool good = pageAddressingTest(kBanks, true, failures);
            logText(MEDIUM, "Page Addressing --- %d failures\n", failures);
            return good;
        });
        pass.progress(0);
        pass.record(1, "Sequencer RAM", [] { return testSequencerRam(); });
        pass.progress(0);
        pass.record(2, "Dyn Seq RAM", [] { return testPointerRam(); });
        pass.progress(0);
        pass.recordInterruptible(3, "I&Q data RAM", [&] { return testBanks(*m_fi, pass, kDataRam); });
        pass.recordInterruptible(4, "Marker data RAM", [&] { return testBanks(*m_fi, pass, kMarkerRam); });

        setPrinting(false);
    });
}

/// A test that did not run, or gave no count, is one failure.
bool TestOxbMemory::pageAddressingTest(int page, bool on, int& failures)
{
    const bool ran = writeSource(":DIAG:BBG:TEST:SDR:PAGE %d,%s\n", page, on ? "ON" : "OFF");
    const auto count = CalTestUtils::askSourceReporting<200>(":DIAG:BBG:TEST:SDR:PAGE?\n").integer();
    // The count is used only when the command was accepted and the reply held a number. The query
    // is sent in either case, and 0 is the only count that passes.
    failures = ran && count ? *count : 1;
    return failures == 0;
}
