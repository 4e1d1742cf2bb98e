/*
 * Plays a test waveform at four sample rates and records the user clock measured at each. Every
 * pass saves the scaling and rate, makes the waveform if it is not there, and puts things back
 * after the last record. The flag from initBox travels to restoreBox, so that a waveform that was
 * there before is not deleted.
 */
#include "selftest/baseband/TestOxbUserClk.h"

#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/Pass.h"

namespace {

struct RateRecord {
    int index;
    const char* name;
    double rateHz;
    double percentAfter;
};

constexpr RateRecord kRecords[] = {
    {.index = 0, .name = "User Clock at 100 kHz", .rateHz = 100e3, .percentAfter = 33},
    {.index = 1, .name = "User Clock at 1 MHz", .rateHz = 1e6, .percentAfter = 66},
    {.index = 2, .name = "User Clock at 3.78 MHz", .rateHz = 3.78e6, .percentAfter = 100},
    {.index = 3, .name = "User Clock at 10 MHz", .rateHz = 10e6, .percentAfter = 133},
};

} // namespace

int TestOxbUserClk::run()
{
    // Without a baseband generator there is nothing to play, so the test ends with 0 and makes no
    // records.
    if (CalTestUtils::getBBGenOption() == 0) {
        return 0;
    }

    return runPasses(*this, [&](Pass& pass) {
        const bool keepWaveform = initBox();
        CalTestUtils::setPercentComplete(0);
        for (const RateRecord& row : kRecords) {
            pass.record(row.index, row.name, [&] { return testUserClk(row.rateHz); });
            pass.progress(row.percentAfter);
        }
        restoreBox(keepWaveform);
    });
}

bool TestOxbUserClk::initBox()
{
    constexpr int kNoSuchFile = -1;
    // A size of -1 means there is no such file. A reply without a number differs from -1 too, so
    // the file then counts as present and is neither made nor deleted.
    const bool existed =
        CalTestUtils::askSourceReporting<25>(":MEM:SIZE? \"WFM1:SINE_TEST_WFM\"\n").integer() != kNoSuchFile;
    if (!existed) {
        CalTestUtils::writeScpiSource(":RAD:ARB:GEN:TEST:WAV\n");
    }
    // Both values must be read before the scaling is set to 1 below and before testUserClk changes
    // the rate.
    m_savedScaling = CalTestUtils::askSourceReporting<25>(":RAD:ARB:RSC?\n").number();
    m_savedRateHz = CalTestUtils::askSourceReporting<25>(":RAD:ARB:SCL:RATE?\n").number();

    CalTestUtils::writeScpiSource(":RAD:ARB:WAV \"WFM1:SINE_TEST_WFM\"\n");
    CalTestUtils::writeScpiSource(":RAD:ARB:STAT ON\n");
    CalTestUtils::writeScpiSource(":RAD:ARB:RSC 1\n");
    return existed;
}

bool TestOxbUserClk::restoreBox(bool keepWaveform) const
{
    // Playback stops first, so that the waveform is no longer in use when it is deleted.
    bool accepted = CalTestUtils::writeScpiSource(":RAD:ARB:STAT OFF\n");
    if (m_savedScaling) {
        accepted = writeSource(":RAD:ARB:RSC %5.2f\n", *m_savedScaling);
    }
    if (m_savedRateHz) {
        accepted = writeSource(":RAD:ARB:SCL:RATE %g\n", *m_savedRateHz);
    }
    if (!keepWaveform) {
        accepted = CalTestUtils::writeScpiSource(":MEM:DEL \"WFM1:SINE_TEST_WFM\"\n");
    }
    return accepted;
}

double TestOxbUserClk::testUserClk(double rateHz) const
{
    constexpr int kReadings = 100;
    writeSource(":RAD:ARB:SCL:RATE %f\n", rateHz);
    m_fi->delayMsec(1000);

    double sumHz = 0.0;
    for (int reading = 0; reading < kReadings; ++reading) {
        sumHz += m_fi->readLatch(bb::USER_CLOCK);
    }
    // The mean of 100 readings, turned from Hz into MHz: an average of 3780000 gives 3.78.
    return sumHz / kReadings / 1e6;
}
