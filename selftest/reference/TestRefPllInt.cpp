/*
 * Takes a settled tuning voltage as the base, then for each table row disturbs the loop, lets it
 * recover and judges how far the voltage ends from that base. Progress is reported after the
 * set-up and after each row.
 */
#include "selftest/reference/TestRefPllInt.h"

#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/Pass.h"
#include "selftest/reference/ReferenceLoop.h"

namespace {

struct LoopSetting {
    int index;
    int gainBw;
    const char* name;
};

constexpr LoopSetting kRecords[] = {
    {.index = 0, .gainBw = 126, .name = "HBW, Gain 1"},
    {.index = 1, .gainBw = 125, .name = "HBW, Gain 2"},
    {.index = 2, .gainBw = 123, .name = "HBW, Gain 3"},
    {.index = 3, .gainBw = 119, .name = "HBW, Gain 4"},
    {.index = 4, .gainBw = 111, .name = "HBW, Gain 5"},
    {.index = 5, .gainBw = 187, .name = "Low fbBW, High capBW, Gain 3"},
    {.index = 6, .gainBw = 155, .name = "Low fbBW, Low capBW, Gain 3"},
};

// Eight slots for the seven rows: the set-up alone reports 100 * 1 / 8 = 12 percent.
constexpr int kProgressSlots = 1 + std::size(kRecords); // the first is the set-up

} // namespace

int TestRefPllInt::run()
{
    const SavedReference saved{*m_fi};

    return runPasses(*this, [&](Pass& pass) {
        pass.progress(0);
        const ReferenceTestState state{*m_fi};
        m_fi->delayMsec(2000);
        const double start = readTuneVolts(*m_fi);
        logText(MEDIUM, "Initial PELK tune voltage is %fV.\n", start);
        pass.progress(1, kProgressSlots);

        for (const LoopSetting& row : kRecords) {
            pass.record(row.index, row.name, [&] { return gainBwTest(row.gainBw) - start; });
            // Relies on indices that count up from 0: row 6 reports slot 8 of 8, which is 100
            // percent. After an abort the loop runs on, but its records do nothing.
            pass.progress(row.index + 2, kProgressSlots);
        }
    });
}

double TestRefPllInt::gainBwTest(int gainBw)
{
    m_fi->setLatch(rf::REF_PLL_GAIN_BW, 128);
    CalTestUtils::writeScpiSource(":DIAG:REF:NF 41\n");
    m_fi->delayMsec(100);

    // The setting goes in before N.f returns to 40, so that the recovery happens under the setting
    // being tested.
    m_fi->setLatch(rf::REF_PLL_GAIN_BW, gainBw);
    CalTestUtils::writeScpiSource(":DIAG:REF:NF 40\n");
    m_fi->delayMsec(1000);

    const double volts = readTuneVolts(*m_fi);
    logText(MEDIUM, "REF_PLL_GAIN_BW latch at %d ----- PELK tune voltage is %fV.\n", gainBw, volts);
    return volts;
}
