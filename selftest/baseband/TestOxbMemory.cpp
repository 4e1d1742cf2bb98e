#include "selftest/baseband/TestOxbMemory.h"

#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/Pass.h"

namespace {

struct PlainMemory {
    int index;
    const char* name;
    const char* logName;
    uint32_t address;
    int length;
};

constexpr int kPlainWidth = 16;

constexpr PlainMemory kPlainMemories[] = {
    {.index = 1, .name = "Sequencer RAM", .logName = "Sequencer RAM", .address = 0x01010000, .length = 8192},
    {.index = 2,
     .name = "Dyn Seq RAM",
     .logName = "Dynamic sequencing pointer RAM",
     .address = 0x01005000,
     .length = 256},
};

constexpr int kBanks = 256;
constexpr int kBankLength = 0x1000;

/// One for each of the first three records, and one for each bank.
constexpr int kProgressSteps = 3 + 2 * kBanks;

struct BankedMemory {
    int index;
    const char* name;
    uint32_t address;
    int width;
    int stepsBefore;
    void (*reportStop)(FirmwareInterface& fi, Pass& pass);
};

void stopDataRam(FirmwareInterface& /*fi*/, Pass& pass)
{
    pass.progress(50);
    logText(MEDIUM, "I&Q data RAM test is stopping because of a failure.\n");
}

void stopMarkerRam(FirmwareInterface& fi, Pass& /*pass*/)
{
    fi.setProgress(100);
    logText(MEDIUM, "Marker data RAM test is stopping because of a failure.\n");
}

constexpr BankedMemory kBankedMemories[] = {
    {.index = 3,
     .name = "I&Q data RAM",
     .address = 0x01100000,
     .width = 32,
     .stepsBefore = 3,
     .reportStop = stopDataRam},
    {.index = 4,
     .name = "Marker data RAM",
     .address = 0x01200000,
     .width = 8,
     .stepsBefore = 3 + kBanks,
     .reportStop = stopMarkerRam},
};

bool testPlainMemory(const PlainMemory& memory)
{
    int failures = 0;
    const bool good = CalTestUtils::testOxbMemory(memory.address, memory.length, kPlainWidth, true, failures);
    logText(MEDIUM, "%s --- %d failures\n", memory.logName, failures);
    return good;
}

/// Stops at the first bad bank, and at an abort.
bool testBanks(FirmwareInterface& fi, Pass& pass, const BankedMemory& memory)
{
    for (int bank = 0; bank < kBanks; ++bank) {
        fi.setLatch(bb::ARB_SDRAM_BANK, bank);
        const uint32_t address = memory.address + bank * kBankLength;
        int failures = 0;
        const bool good = CalTestUtils::testOxbMemory(address, kBankLength, memory.width, true, failures);
        logText(MEDIUM, "%s, bank %d, start %#X --- %d failures\n", memory.name, bank, address, failures);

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
        setPrinting(CalTestUtils::getFlagEnum(flag::InteractiveDebug) > ON);
        CalTestUtils::setPercentComplete(0);

        pass.record(0, "Page Addressing", [] {
            int failures = 0;
            const bool good = pageAddressingTest(kBanks, true, failures);
            logText(MEDIUM, "Page Addressing --- %d failures\n", failures);
            return good;
        });
        pass.progress(0);
        for (const PlainMemory& memory : kPlainMemories) {
            pass.record(memory.index, memory.name, [&] { return testPlainMemory(memory); });
            pass.progress(0);
        }
        for (const BankedMemory& memory : kBankedMemories) {
            pass.recordInterruptible(memory.index, memory.name, [&] { return testBanks(*m_fi, pass, memory); });
        }

        setPrinting(false);
    });
}

/// A test that did not run, or gave no count, is one failure.
bool TestOxbMemory::pageAddressingTest(int page, bool on, int& failures)
{
    const bool ran = writeSource(":DIAG:BBG:TEST:SDR:PAGE %d,%s\n", page, on ? "ON" : "OFF");
    const auto count = CalTestUtils::askSourceReporting<200>(":DIAG:BBG:TEST:SDR:PAGE?\n").integer();
    failures = ran && count ? *count : 1;
    return failures == 0;
}
