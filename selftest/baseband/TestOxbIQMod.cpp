#include "selftest/baseband/TestOxbIQMod.h"

#include "framework/measure/Abus_Meas.h"
#include "framework/measure/Dac_Setting.h"
#include "framework/measure/MinimizeOffset_Iteration.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/baseband/BasebandBoard.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr auto latchList = joinLatches(std::array{bb::ARB_INTERRUPT_MASK}, kModulatorLatches);

struct FrequencyRecords {
    double hz;
    uint32_t positive; ///< samples for the data latches
    uint32_t negative;
    int firstIndex; ///< of the five that follow
    const char* min;
    const char* iPositive;
    const char* iNegative;
    const char* qPositive;
    const char* qNegative;
    int ratioIndex;
    const char* ratio;
};

constexpr FrequencyRecords kLowFrequency{
    .hz = 1e9,
    .positive = 0x1000,
    .negative = 0xF000,
    .firstIndex = 0,
    .min = "1 GHz min",
    .iPositive = "1 GHz - I Positive",
    .iNegative = "1 GHz - I Negative",
    .qPositive = "1 GHz - Q Positive",
    .qNegative = "1 GHz - Q Negative",
    .ratioIndex = 10,
    .ratio = "1 GHz - IQ Gain Ratio",
};

constexpr FrequencyRecords kHighFrequency{
    .hz = 5.1e9,
    .positive = kPositiveFullScale,
    .negative = kNegativeFullScale,
    .firstIndex = 5,
    .min = "5.1 GHz min",
    .iPositive = "5.1 GHz - I Positive",
    .iNegative = "5.1 GHz - I Negative",
    .qPositive = "5.1 GHz - Q Positive",
    .qNegative = "5.1 GHz - Q Negative",
    .ratioIndex = 11,
    .ratio = "5.1 GHz - IQ Gain Ratio",
};

void recordFrequency(FirmwareInterface& fi, Pass& pass, const FrequencyRecords& records, int percentPerRecord,
                     FunctionRef<void(double hz)> setUp)
{
    const auto record = [&](int index, const char* name, Pass::Measure measure) {
        const double value = pass.record(index, name, measure);
        pass.progress(CalTestUtils::getPercentComplete() + percentPerRecord);
        return value;
    };
    const auto outputAt = [&](uint32_t i, uint32_t q) {
        setLatches(fi, {{bb::ARB_I_DATA, i}, {bb::ARB_Q_DATA, q}});
        return readAfterSettling(fi, kVectorOutput);
    };

    const int first = records.firstIndex;
    record(first, records.min, [&] {
        setUp(records.hz);
        return readAfterSettling(fi, kVectorOutput);
    });
    const double iPositive = record(first + 1, records.iPositive, [&] { return outputAt(records.positive, 0); });
    const double iNegative = record(first + 2, records.iNegative, [&] { return outputAt(records.negative, 0); });
    const double qPositive = record(first + 3, records.qPositive, [&] { return outputAt(0, records.positive); });
    const double qNegative = record(first + 4, records.qNegative, [&] { return outputAt(0, records.negative); });
    if (CalTestUtils::getOfRev("BB") > 0) {
        record(records.ratioIndex, records.ratio, [&] { return (iPositive + iNegative) / (qPositive + qNegative); });
    }
}

/// The code between `lower` and `upper` at which the output crosses the search's target, or else the nearest found.
double findEdge(MinimizeOffset_Iteration& search, const Text<60>& name, double lower, double upper, double codesPerVolt)
{
    search.setIterationName(name.c_str());
    search.setSettingLowerLimit(lower);
    search.setSettingUpperLimit(upper);
    search.setMeas(search.measureAtSetting(CalTestUtils::pround((lower + upper) * 0.5, 0)));
    search.setSlope(codesPerVolt);

    int passes = 0;
    int errorFlag = 0;
    CalTestUtils::minimizeOffset(search, passes, errorFlag);
    return search.getSetting();
}

} // namespace

int TestOxbIQMod::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [&](Pass& pass) {
        m_fi->setLatch(bb::ARB_INTERRUPT_MASK, 0);
        const bool reachesSixGhz = CalTestUtils::getFrequencyOption() == 2;
        const int percentPerRecord = reachesSixGhz ? 2 : 4;
        CalTestUtils::setPercentCompleteInc(reachesSixGhz ? 10 : 20); // for each search
        CalTestUtils::setPercentComplete(0);

        const auto setUp = [&](double hz) { setupOxbelline(hz); };
        recordFrequency(*m_fi, pass, kLowFrequency, percentPerRecord, setUp);
        if (reachesSixGhz) {
            recordFrequency(*m_fi, pass, kHighFrequency, percentPerRecord, setUp);
        }
    });
}

void TestOxbIQMod::setupOxbelline(double frequencyHz) const
{
    m_fi->setOutputFrequency(frequencyHz);
    CalTestUtils::rfBypass(false);
    m_fi->setLatch(bb::FILTER_SELECT, kWidestFilter);
    silenceChannels(*m_fi, AuxPolarity::Keep);
    setLatches(*m_fi, kUnityMultiplier);
    setLatches(*m_fi, kModulatorDrivenInternally);

    for (const char channel : {'I', 'Q'}) {
        CalTestUtils::minimizeOxbRF(channel);
        CalTestUtils::incPercentComplete();
    }
    for (const char channel : {'I', 'Q'}) {
        pseudoMinOxbRf(channel);
        CalTestUtils::incPercentComplete();
    }
}

/// The detector is too flat at the null to show its place. That lies midway between the two codes at which the output
/// has risen well above it.
void TestOxbIQMod::pseudoMinOxbRf(char channel) const
{
    const Text<30> latch{"BB: KEST_%c_OFFSET_DAC", channel};
    const double nullVolts = readPoint(*m_fi, kVectorOutput, {Averages{128}, PeriodUsec{20}});
    const double start = m_fi->readLatch(latch.c_str());

    Dac_Setting dac{m_fi, latch.c_str(), start, 0, kDacMax, 1};
    Abus_Meas output{m_fi, kVectorOutput, 0.0, 100, Averages{16}, PeriodUsec{5}};
    const double edgeVolts = CalTestUtils::maxValue(5 * nullVolts, 0.02);
    MinimizeOffset_Iteration search{
        m_fi, "", &dac, &output, {.initialSetting = start, .desiredMeas = edgeVolts, .tolerance = 0.0001}};

    const double lower = findEdge(search, Text<60>{"Kestavin %c Offset Lower Adjust", channel}, 0, start, -5000);
    const double upper = findEdge(search, Text<60>{"Kestavin %c Offset Upper Adjust", channel}, start, kDacMax, 5000);

    dac.setSettingLowerLimit(0); // the midpoint may lie below the start
    dac.applySetting(CalTestUtils::pround((lower + upper) * 0.5, 0));
}
