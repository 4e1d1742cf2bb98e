#include "selftest/baseband/TestOxbFreqBand.h"

#include "framework/utils/CalTestUtils.h"
#include "selftest/baseband/BasebandBoard.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr auto latchList = joinLatches(
    std::array{bb::ARB_INTERRUPT_MASK, bb::IQ_DAC_REG_0C, bb::IQ_DAC_REG_10, bb::IQ_DAC_REG_0E, bb::IQ_DAC_REG_12},
    kModulatorLatches);

struct BandRecord {
    int index;
    const char* name;
    double hz;
    double coefficient;
};

/// An edge itself belongs to the band above it.
constexpr BandRecord kBands[] = {
    {.index = 0, .name = "250 to 396 MHz", .hz = 395'999'999.99, .coefficient = 0.0},
    {.index = 1, .name = "396 to 628 MHz", .hz = 627'999'999.99, .coefficient = 0.015},
    {.index = 2, .name = "628 to 1000 MHz", .hz = 999'999'999.99, .coefficient = 0.02},
    {.index = 3, .name = "1000 to 1550 MHz", .hz = 1'549'999'999.99, .coefficient = 0.023},
    {.index = 4, .name = "1550 to 2500 MHz", .hz = 2'499'999'999.99, .coefficient = 0.033},
    {.index = 5, .name = "2500 to 3000 MHz", .hz = 2'999'999'999.99, .coefficient = 0.025},
    {.index = 6, .name = "3000 to 4500 MHz", .hz = 4'499'999'999.99, .coefficient = 0.053},
    {.index = 7, .name = "4500 to 6000 MHz", .hz = 6e9, .coefficient = 0.068},
};

struct BandCount {
    int measured;
    int forProgress;
};

BandCount bandsOfOption(int level)
{
    switch (level) {
    case 0:
        return {.measured = 3, .forProgress = 3};
    case 1:
        return {.measured = 6, .forProgress = 6};
    case 2:
        return {.measured = 8, .forProgress = 8};
    default:
        return {.measured = 6, .forProgress = 8};
    }
}

} // namespace

int TestOxbFreqBand::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [&](Pass& pass) {
        m_fi->setLatch(bb::ARB_INTERRUPT_MASK, 0);
        const BandCount bands = bandsOfOption(CalTestUtils::getFrequencyOption());
        const auto box = BoxTemperature::measure(*m_fi, kBasebandReferenceCelsius);
        CalTestUtils::setPercentComplete(0);

        for (const BandRecord& row : std::span{kBands}.first(bands.measured)) {
            pass.record(row.index, row.name, box.term(row.coefficient), [&] { return measureFreqBand(row.hz); });
            pass.progress(row.index + 1, bands.forProgress);
        }
    });
}

double TestOxbFreqBand::measureFreqBand(double frequencyHz) const
{
    logText(MEDIUM, "Setting RF frequency to %f.\n", frequencyHz);
    m_fi->setOutputFrequency(frequencyHz);
    m_fi->delayMsec(200);

    setLatches(*m_fi, kDacRegistersCleared);
    CalTestUtils::rfBypass(false);
    m_fi->setLatch(bb::ARB_ROUTING_CNTL, kRouteDataLatches);
    CalTestUtils::setupOxbellineFilters(frequencyHz);
    setLatches(*m_fi, {{bb::ARB_I_DATA, kPositiveFullScale}, {bb::IQ_I_GAIN_DAC, 512}, {bb::IQ_I_OFFSET_DAC, 0}});
    setLatches(*m_fi, {{bb::ARB_Q_DATA, 0}, {bb::IQ_Q_GAIN_DAC, 0}, {bb::IQ_Q_OFFSET_DAC, 0}});
    setLatches(*m_fi, kUnityMultiplier);
    setLatches(*m_fi, kModulatorDrivenInternally);

    logText(MEDIUM, "Measuring at BB: ABUS_VECTOR_BRD_OUT\n");
    return readPoint(*m_fi, kVectorOutput, kBasebandSampling);
}
