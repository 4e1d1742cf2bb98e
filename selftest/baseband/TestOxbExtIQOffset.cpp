#include "selftest/baseband/TestOxbExtIQOffset.h"

#include "framework/utils/CalTestUtils.h"
#include "selftest/baseband/OffsetRange.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{
    bb::ARB_INTERRUPT_MASK,    rf::RF_BAND_SEL,      bb::IQ_DAC_REG_0C,        bb::IQ_DAC_REG_10,
    bb::IQ_DAC_REG_0E,         bb::IQ_DAC_REG_12,    bb::ARB_ROUTING_CNTL,     bb::ARB_I_DATA,
    bb::IQ_I_GAIN_DAC,         bb::IQ_I_OFFSET_DAC,  bb::IQ_I_OFFSET_POLARITY, bb::ARB_Q_DATA,
    bb::IQ_Q_GAIN_DAC,         bb::IQ_Q_OFFSET_DAC,  bb::IQ_Q_OFFSET_POLARITY, bb::ARB_MULT_COEFF_A,
    bb::ARB_MULT_COEFF_B,      bb::ARB_MULT_COEFF_C, bb::ARB_MULT_COEFF_D,     bb::IQ_ARB_MOD_DISABLE,
    bb::IQ_EXT_IN_MOD_DISABLE, bb::IQ_EXT_IN_ENABLE, bb::IQ_EXT_I_CM_DAC,      bb::IQ_EXT_Q_CM_DAC,
    bb::IQ_CM_DAC_FINE_ENABLE,
};

constexpr LatchWrite kCommonModeCentred[] = {
    {bb::IQ_EXT_I_CM_DAC, kDacMid}, {bb::IQ_EXT_Q_CM_DAC, kDacMid}, {bb::IQ_CM_DAC_FINE_ENABLE, 0}};

/// In the order of their indices.
struct ChannelRecords {
    OffsetRange normal;
    const char* fineMin;
    const char* fineMax;
    const char* fineDelta;
    const char* dacNegative;
    const char* dacPositive;
};

constexpr ChannelRecords kRecordsI{
    .normal =
        {
            .firstIndex = 0,
            .min = {"Ext Out I Offset Min", "Ext Out I Bar Offset Min"},
            .mid = {"Ext Out I Offset Mid", "Ext Out I Bar Offset Mid"},
            .max = {"Ext Out I Offset Max", "Ext Out I Bar Offset Max"},
            .delta = {"Ext Out I Offset Delta", "Ext Out I Bar Offset Delta"},
        },
    .fineMin = "Ext Out I Fine Offset Min",
    .fineMax = "Ext Out I Fine Offset Max",
    .fineDelta = "Ext Out I Fine Offset Delta",
    .dacNegative = "I DAC -MAX To Ext Out",
    .dacPositive = "I DAC +MAX To Ext Out",
};

constexpr ChannelRecords kRecordsQ{
    .normal =
        {
            .firstIndex = 13,
            .min = {"Ext Out Q Offset Min", "Ext Out Q Bar Offset Min"},
            .mid = {"Ext Out Q Offset Mid", "Ext Out Q Bar Offset Mid"},
            .max = {"Ext Out Q Offset Max", "Ext Out Q Bar Offset Max"},
            .delta = {"Ext Out Q Offset Delta", "Ext Out Q Bar Offset Delta"},
        },
    .fineMin = "Ext Out Q Fine Offset Min",
    .fineMax = "Ext Out Q Fine Offset Max",
    .fineDelta = "Ext Out Q Fine Offset Delta",
    .dacNegative = "Q DAC -MAX To Ext Out",
    .dacPositive = "Q DAC +MAX To Ext Out",
};

} // namespace

int TestOxbExtIQOffset::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [&](Pass& pass) {
        m_fi->setLatch(bb::ARB_INTERRUPT_MASK, 0);
        initBox();
        const auto box = BoxTemperature::measure(*m_fi, kBasebandReferenceCelsius);
        const OffsetRange::Terms terms{.max = box.term(0.08), .delta = box.term(0.085)};

        const auto recordChannel = [&](const BasebandChannel& channel, const ChannelRecords& records) {
            recordOffsetRange(pass, records.normal, terms, [&](Side side, uint32_t code) {
                if (side == Side::True && code == 0) { // the channel's first record
                    m_fi->setLatch(channel.data, 0);
                }
                return testOffset(channel, side, Mode::Normal, code);
            });

            const int first = records.normal.firstIndex;
            const auto fineOffset = [&](uint32_t code) { return testOffset(channel, Side::True, Mode::Fine, code); };
            const double min = pass.record(first + 8, records.fineMin, [&] { return fineOffset(0); });
            const double max = pass.record(first + 9, records.fineMax, [&] { return fineOffset(kDacMax); });
            pass.record(first + 10, records.fineDelta, [&] { return max - min; });
            pass.record(first + 11, records.dacNegative, [&] { return testDacToExtOut(channel, kNegativeFullScale); });
            pass.record(first + 12, records.dacPositive, [&] { return testDacToExtOut(channel, kPositiveFullScale); });
        };
        recordChannel(kChannelI, kRecordsI);
        recordChannel(kChannelQ, kRecordsQ);
    });
}

void TestOxbExtIQOffset::initBox() const
{
    CalTestUtils::rfBypass(true);
    setLatches(*m_fi, kDacRegistersCleared);
    silenceChannels(*m_fi, AuxPolarity::Clear);
    setLatches(*m_fi, kUnityMultiplier);
    setLatches(*m_fi, {{bb::IQ_ARB_MOD_DISABLE, 1}, {bb::IQ_EXT_IN_MOD_DISABLE, 1}, {bb::IQ_EXT_IN_ENABLE, 0}});
    setLatches(*m_fi, kCommonModeCentred);
}

double TestOxbExtIQOffset::testOffset(const BasebandChannel& channel, Side side, Mode mode, uint32_t code) const
{
    const bool fine = mode == Mode::Fine;
    CalTestUtils::writeLogfileText(MEDIUM, fine ? "Fine Offset (BB: IQ_CM_DAC_FINE_ENABLE = 1)\n"
                                                : "Normal Offset (BB: IQ_CM_DAC_FINE_ENABLE = 0)\n");
    m_fi->setLatch(bb::IQ_CM_DAC_FINE_ENABLE, fine ? 1 : 0);
    return readAtCode(*m_fi, channel.commonModeDac, code, channel.external[side]);
}

double TestOxbExtIQOffset::testDacToExtOut(const BasebandChannel& channel, uint32_t code) const
{
    setLatches(*m_fi, kCommonModeCentred);
    return readAtCode(*m_fi, channel.data, code, channel.external.trueSide);
}
