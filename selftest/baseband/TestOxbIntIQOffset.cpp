#include "selftest/baseband/TestOxbIntIQOffset.h"

#include "framework/utils/CalTestUtils.h"
#include "selftest/baseband/OffsetRange.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{
    rf::RF_BAND_SEL,        bb::ARB_ROUTING_CNTL,      bb::ARB_I_DATA,           bb::IQ_I_GAIN_DAC,
    bb::IQ_I_OFFSET_DAC,    bb::IQ_I_OFFSET_POLARITY,  bb::KEST_I_OFFSET_DAC,    bb::ARB_Q_DATA,
    bb::IQ_Q_GAIN_DAC,      bb::IQ_Q_OFFSET_DAC,       bb::IQ_Q_OFFSET_POLARITY, bb::KEST_Q_OFFSET_DAC,
    bb::IQ_ARB_MOD_DISABLE, bb::IQ_EXT_IN_MOD_DISABLE, bb::IQ_EXT_IN_ENABLE,
};

constexpr OffsetRange kRecordsI{
    .firstIndex = 0,
    .min = {"Int I Offset Min", "Int I Bar Offset Min"},
    .mid = {"Int I Offset Mid", "Int I Bar Offset Mid"},
    .max = {"Int I Offset Max", "Int I Bar Offset Max"},
    .delta = {"Int I Offset Delta", "Int I Bar Offset Delta"},
};

constexpr OffsetRange kRecordsQ{
    .firstIndex = 8,
    .min = {"Int Q Offset Min", "Int Q Bar Offset Min"},
    .mid = {"Int Q Offset Mid", "Int Q Bar Offset Mid"},
    .max = {"Int Q Offset Max", "Int Q Bar Offset Max"},
    .delta = {"Int Q Offset Delta", "Int Q Bar Offset Delta"},
};

} // namespace

int TestOxbIntIQOffset::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [&](Pass& pass) {
        initBox();
        recordOffsetRange(pass, kRecordsI, {},
                          [&](Side side, uint32_t code) { return testOffset(kChannelI, side, code); });
        recordOffsetRange(pass, kRecordsQ, {},
                          [&](Side side, uint32_t code) { return testOffset(kChannelQ, side, code); });
    });
}

void TestOxbIntIQOffset::initBox() const
{
    CalTestUtils::rfBypass(true);
    silenceChannels(*m_fi, AuxPolarity::Clear);
    // Takes the ARB and the external input off the modulator, so that the readings follow the
    // offset DAC and not a signal.
    setLatches(*m_fi, {{bb::IQ_ARB_MOD_DISABLE, 1}, {bb::IQ_EXT_IN_MOD_DISABLE, 1}, {bb::IQ_EXT_IN_ENABLE, 0}});
}

double TestOxbIntIQOffset::testOffset(const BasebandChannel& channel, Side side, uint32_t code) const
{
    return readAtCode(*m_fi, channel.modulatorOffsetDac, code, channel.internal[side]);
}
