/*
 * Writes test patterns to an 8-bit register in each of two devices and records one result for
 * both.
 */
#include "selftest/baseband/TestOxbSpiBus.h"

#include "framework/support/Latches.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/RegisterPatterns.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{bb::ABUS_ADC_CONVT_CH, bb::IQ_DAC_REG_0F};

} // namespace

int TestOxbSpiBus::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [](Pass& pass) { pass.record(0, "SPI Bus Test", [] { return spiBusCheck(); }); });
}

bool TestOxbSpiBus::spiBusCheck()
{
    // Both results are fetched before they are joined, so a failure of the first device does not
    // skip the second.
    const bool adcAnswers = testRegisterPatterns(bb::ABUS_ADC_CONVT_CH, 8);
    const bool dacAnswers = testRegisterPatterns(bb::IQ_DAC_REG_0F, 8);
    return adcAnswers && dacAnswers;
}
