#include "selftest/baseband/TestOxbDataPath.h"

#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{bb::ARB_INTERRUPT_MASK};

constexpr int kRuns = 1000;
constexpr int kSampleBits = 16;

double highestSampleRateHz()
{
    switch (CalTestUtils::getBBGenOption()) {
    case 1:
        return 30e6;
    case 2:
        return 60e6;
    default:
        return 125e6;
    }
}

/// The mask has I in its upper half and Q in its lower.
void logBadBits(uint32_t mask)
{
    logText(MEDIUM, "Bad bit(s):\n");
    for (int bit = 0; bit < kSampleBits; ++bit) {
        if ((mask >> (kSampleBits + bit) & 1) != 0) {
            logText(MEDIUM, "I data bit %d\n", bit);
        }
    }
    for (int bit = 0; bit < kSampleBits; ++bit) {
        if ((mask >> bit & 1) != 0) {
            logText(MEDIUM, "Q data bit %d\n", bit);
        }
    }
}

} // namespace

int TestOxbDataPath::run()
{
    SavedLatches saved{latchList};
    if (CalTestUtils::getBBGenOption() == 0) {
        saved.dismiss();
        return 0;
    }

    return runPasses(*this, [&](Pass& pass) {
        m_fi->setLatch(bb::ARB_INTERRUPT_MASK, 0);
        CalTestUtils::setPercentComplete(0);

        pass.record(0, "Data Path Without Brimwood", [] { return dataPathTest(0); });
        pass.progress(50);
        pass.record(1, "Data Path With Brimwood", [] { return dataPathTest(1); });
        pass.progress(100);

        CalTestUtils::writeScpiSource(":MEM:DEL \"WFM1:AUTOGEN_TEST_WFM\"\n");
    });
}

/// The reply is "failures,mask". A test that did not run at its rate, or gave no such reply, is one failure.
double TestOxbDataPath::dataPathTest(int withDevice)
{
    const bool rateSet = writeSource(":RAD:ARB:SCL:RATE %f\n", highestSampleRateHz());
    const Text<60> question{":DIAG:BBG:TEST:DPATH? %d,%d\n", kRuns, withDevice};
    const auto reply = CalTestUtils::askSourceReporting<200>(question.c_str());
    const auto count = reply.integer();
    const auto mask = leadingWideInteger(afterComma(reply.c_str()));
    const int failures = rateSet && count && mask ? *count : 1;

    logText(MEDIUM, "Executed data path test %s:  %d failures / %d runs\n",
            withDevice != 0 ? "with Brimwood" : "without Brimwood", failures, kRuns);
    if (failures == 0) {
        return 1.0;
    }
    logBadBits(static_cast<uint32_t>(mask.value_or(0)));
    return 0.0;
}
