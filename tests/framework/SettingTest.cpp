#include "framework/measure/Alc_Dac_Setting.h"
#include "framework/measure/IqGain_Dac_Setting.h"
#include "framework/measure/IqOffset_Dac_Setting.h"
#include "framework/measure/IqSignal_Dac_Setting.h"
#include "framework/measure/Scpi_Setting.h"
#include "framework/support/Latches.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <cmath>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(Setting, DacCodesAreClippedRoundedAndUnsigned)
{
    ScriptedHost host;
    const struct {
        double upper;
        double resolution;
        double asked;
        uint32_t code;
    } cases[] = {{4095, 1, 4100.6, 4095}, {4095, 1, INFINITY, 4095}, {4095, 1, 12.5, 13},
                 {4095, 1, -12.5, 0},     {4095, 4, 14, 16},         {4294967295, 1, 4e9, 4000000000}};
    for (const auto& [upper, resolution, asked, code] : cases) {
        Dac_Setting dac{host.fi(), "DAC", 7, 0, upper, resolution};
        dac.applySetting(asked);
        EXPECT_EQ(host.latches["DAC"], code) << asked;
        EXPECT_EQ(dac.getSetting(), code) << asked;
        dac.setSetting(1);
        EXPECT_EQ(dac.readSetting(), code) << asked;
        EXPECT_EQ(dac.getSetting(), code) << asked;
    }
}

TEST(Setting, BaseClassOnlyStores)
{
    ScriptedHost host;
    Setting setting{host.fi(), std::string(70, 'n').c_str(), 99, 2, 10, 0.5};
    EXPECT_EQ(setting.getSettingName(), std::string(59, 'n'));
    EXPECT_EQ(setting.getSetting(), 99);
    setting.applySetting(3.3);
    EXPECT_EQ(setting.getSetting(), 3.5);
    EXPECT_EQ(setting.readSetting(), 2);
    EXPECT_THAT(host.calls.all(), IsEmpty());
}

TEST(Setting, AlcDacIsWrittenBetweenTheGateWrites)
{
    ScriptedHost host;
    Alc_Dac_Setting{host.fi(), "DAC", 5, 0, 10, 1}.applySetting(5);
    EXPECT_THAT(host.calls.all(), ElementsAre(R"(setLatch("RF: ALC_INT_GATE_HOLD", 0))", R"(setLatch("DAC", 5))",
                                              R"(setLatch("RF: ALC_INT_GATE_HOLD", 1))"));
}

TEST(Setting, IqOffsetIsMagnitudeThenPolarity)
{
    ScriptedHost host;
    IqOffset_Dac_Setting q{host.fi(), bb::IQ_Q_OFFSET_DAC, 0, -1023, 1023, 1};
    q.applySetting(-300.7);
    EXPECT_EQ(q.getSetting(), -300);
    IqOffset_Dac_Setting{host.fi(), bb::IQ_I_OFFSET_DAC, 0, -1023, 1023, 1}.applySetting(-0.7);
    EXPECT_THAT(host.calls.all(),
                ElementsAre(R"(setLatch("BB: IQ_Q_OFFSET_DAC", 300))", R"(setLatch("BB: IQ_Q_OFFSET_POLARITY", 1))",
                            R"(setLatch("BB: IQ_I_OFFSET_DAC", 0))", R"(setLatch("BB: IQ_I_OFFSET_POLARITY", 0))"));
}

TEST(Setting, IqGainAndSignalCodes)
{
    ScriptedHost host;
    IqGain_Dac_Setting gain{host.fi(), "gain", 0, -2, 2, 0.001, 0};
    gain.setIqGainDacMaxRange(512);
    gain.applySetting(0.1);
    gain.applySetting(-1.5);
    IqSignal_Dac_Setting signal{host.fi(), "DATA", 0, 0, 65535, 1};
    signal.applySetting(-100);
    EXPECT_EQ(signal.getSetting(), 65435);
    EXPECT_THAT(host.calls.all(),
                ElementsAre(R"(setLatch("BB: IQ_I_GAIN_DAC", 563))", R"(setLatch("BB: IQ_Q_GAIN_DAC", 461))",
                            R"(setLatch("BB: IQ_I_GAIN_DAC", 0))", R"(setLatch("BB: IQ_Q_GAIN_DAC", 1023))",
                            R"(setLatch("DATA", 65435))"));
}

TEST(Setting, CommandsCarryTheirUnit)
{
    ScriptedHost host;
    Scpi_Setting setting{host.fi(), "SET", "SET?", 0, -10, 10, 0.25, TERM_NONE};
    for (const int terminator : {0, 1, 2, 3, 4, 5}) {
        setting.setScpiTerminatorType(static_cast<ScpiTerminatorTypeEnum>(terminator));
        setting.applySetting(1.3);
    }
    EXPECT_THAT(host.source.sent, ElementsAre("SET 1.250000", "SET 1.250000 HZ", "SET 1.250000 DBM", "SET 1.250000 DB",
                                              "SET 1.250000 PS", ""));
    EXPECT_THAT(host.log, HasSubstr("Scpi terminator type could not be set"));

    host.source.replies["SET?"] = {"-2.6E+00\n", "junk"};
    EXPECT_EQ(setting.readSetting(), -2.5);
    EXPECT_EQ(setting.readSetting(), 0);

    Scpi_Setting writeOnly{host.fi(), "SET", "", 3, -10, 10, 1, TERM_NONE};
    EXPECT_EQ(writeOnly.readSetting(), 0);
    EXPECT_EQ(writeOnly.getSetting(), 3);
}

TEST(Setting, NotANumberReachesNoLatchAndNoCommand)
{
    ScriptedHost host;
    const auto refuses = [&](Setting&& setting) {
        setting.applySetting(NAN);
        EXPECT_EQ(setting.getSetting(), 1) << setting.getSettingName();
        EXPECT_THAT(host.log, HasSubstr(std::string{setting.getSettingName()} + " is not a number"));
    };
    refuses(Setting{host.fi(), "base", 1, 0, 9, 1});
    refuses(Dac_Setting{host.fi(), "dac", 1, 0, 9, 1});
    refuses(Alc_Dac_Setting{host.fi(), "alc", 1, 0, 9, 1});
    refuses(IqOffset_Dac_Setting{host.fi(), "offset", 1, 0, 9, 1});
    refuses(IqGain_Dac_Setting{host.fi(), "gain", 1, 0, 9, 1, 512});
    refuses(IqSignal_Dac_Setting{host.fi(), "signal", 1, 0, 9, 1});
    refuses(Scpi_Setting{host.fi(), "command", "", 1, 0, 9, 1, TERM_DB});
    EXPECT_THAT(host.calls.only({"setLatch", "sendScpi"}), IsEmpty());
}
