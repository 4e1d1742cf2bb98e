#include "selftest/baseband/TestOxbExtIQInCal.h"

#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{
    rf::RF_BAND_SEL,       bb::ARB_ROUTING_CNTL,      bb::ARB_I_DATA,         bb::IQ_I_GAIN_DAC,
    bb::IQ_I_OFFSET_DAC,   bb::IQ_I_OFFSET_POLARITY,  bb::ARB_Q_DATA,         bb::IQ_Q_GAIN_DAC,
    bb::IQ_Q_OFFSET_DAC,   bb::IQ_Q_OFFSET_POLARITY,  bb::IQ_ARB_MOD_DISABLE, bb::KEST_I_OFFSET_DAC,
    bb::KEST_Q_OFFSET_DAC, bb::IQ_EXT_IN_MOD_DISABLE, bb::IQ_EXT_IN_ENABLE,   bb::IQ_EXT_IN_CAL_ENABLE,
};

struct SwitchRecord {
    int index;
    const char* name;
    const BasebandChannel& channel;
    Side side;
    bool switchOn;
};

constexpr SwitchRecord kRecords[] = {
    {0, "Ext In I Cal Disabled", kChannelI, Side::True, false},
    {1, "Ext In I Bar Cal Disabled", kChannelI, Side::Bar, false},
    {2, "Ext In I Cal Enabled", kChannelI, Side::True, true},
    {3, "Ext In I Bar Cal Enabled", kChannelI, Side::Bar, true},
    {4, "Ext In Q Cal Disabled", kChannelQ, Side::True, false},
    {5, "Ext In Q Bar Cal Disabled", kChannelQ, Side::Bar, false},
    {6, "Ext In Q Cal Enabled", kChannelQ, Side::True, true},
    {7, "Ext In Q Bar Cal Enabled", kChannelQ, Side::Bar, true},
};

} // namespace

int TestOxbExtIQInCal::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [&](Pass& pass) {
        initBox();
        for (const SwitchRecord& row : kRecords) {
            pass.record(row.index, row.name, [&] { return testExtInCal(row.channel, row.side, row.switchOn); });
        }
    });
}

void TestOxbExtIQInCal::initBox() const
{
    CalTestUtils::rfBypass(true);
    silenceChannels(*m_fi, AuxPolarity::Clear);
    m_fi->setLatch(bb::IQ_ARB_MOD_DISABLE, 1);
    setLatches(*m_fi, kModulatorOffsetsCentred);
    setLatches(*m_fi, {{bb::IQ_EXT_IN_MOD_DISABLE, 0}, {bb::IQ_EXT_IN_ENABLE, 0}});
}

double TestOxbExtIQInCal::testExtInCal(const BasebandChannel& channel, Side side, bool switchOn) const
{
    CalTestUtils::writeLogfileText(MEDIUM, switchOn ? "Cal Enabled (BB: IQ_EXT_IN_CAL_ENABLE = 1)\n"
                                                    : "Cal Disabled (BB: IQ_EXT_IN_CAL_ENABLE = 0)\n");
    m_fi->setLatch(bb::IQ_EXT_IN_CAL_ENABLE, switchOn ? 1 : 0);
    return readAndLog(*m_fi, channel.internal[side]);
}
