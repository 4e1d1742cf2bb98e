#include "framework/measure/Abus_Meas.h"
#include "framework/measure/Dac_Setting.h"
#include "framework/measure/FindMinMax_Iteration.h"
#include "framework/measure/MinimizeOffset_Iteration.h"
#include "framework/measure/Scpi_Meas.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

TEST(Meas, BaseClassReadsZero)
{
    ScriptedHost host;
    Meas meas{host.fi(), "nothing", 4.0, 10, 1};
    EXPECT_EQ(meas.setupMeas(), 0);
    EXPECT_EQ(meas.makeMeas(), 0);
    EXPECT_EQ(meas.getMeas(), 0);
}

TEST(Meas, TestPointIsReadAfterTheDelayEvenOfZero)
{
    ScriptedHost host;
    host.points["POINT"] = [] { return 1.5; };
    Abus_Meas meas{host.fi(), "POINT", 0.0, 0, Averages{1024}, PeriodUsec{20}};
    meas.calAbus();
    meas.zeroAbus();
    EXPECT_EQ(meas.makeMeas(), 1.5);
    EXPECT_EQ(meas.getMeas(), 1.5);
    EXPECT_THAT(host.calls.all(), ElementsAre("delayMsec(0)", R"(readAbusPoint("POINT", 1024, 20))"));
}

TEST(Meas, QueryGivesItsLeadingInteger)
{
    ScriptedHost host;
    host.source.replies["COUNT?"] = {"12.7\n", "none"};
    Scpi_Meas meas{host.fi(), "COUNT?", 0.0, 30};
    EXPECT_EQ(meas.makeMeas(), 12);
    EXPECT_THAT(host.calls.only({"sendScpi", "delayMsec", "readScpi"}),
                ElementsAre(StartsWith("sendScpi"), "delayMsec(30)", StartsWith("readScpi")));
    EXPECT_EQ(meas.makeMeas(), 0);
}

TEST(Iteration, StoresItsStartWithoutTouchingTheHardware)
{
    ScriptedHost host;
    Dac_Setting dac{host.fi(), "DAC", 0, 0, 100, 1};
    Abus_Meas meas{host.fi(), "POINT", 0.0, 5, Averages{8}, PeriodUsec{20}};
    Iteration iteration{host.fi(), "search", &dac, &meas, {.initialSetting = 500, .initialMeas = 2.5}};
    EXPECT_EQ(dac.getSetting(), 100);
    EXPECT_EQ(meas.getMeas(), 2.5);
    EXPECT_THAT(host.calls.all(), IsEmpty());

    iteration.setMeasDelayMsec(7);
    iteration.setMeasNumAverages(16);
    iteration.measureAtSetting(100);
    EXPECT_THAT(host.calls.all(),
                ElementsAre(R"(setLatch("DAC", 100))", "delayMsec(7)", R"(readAbusPoint("POINT", 16, 20))"));
}

TEST(Iteration, CopyOfASearchKeepsItsGoalAndStartsAfresh)
{
    ScriptedHost host;
    Setting setting{host.fi(), "setting", 0, 0, 100, 1};
    Meas meas{host.fi(), "meas", 0.0, 0, 1};
    const auto copyAfterFailure = [&](auto& original) {
        original.setSetting(42);
        original.setNumIterations(35);
        original.setErrorFlag(2);
        auto copy = original;
        EXPECT_EQ(std::tuple(copy.getNumIterations(), copy.getErrorFlag()), std::tuple(0, 0));
        EXPECT_EQ(std::tuple(original.getNumIterations(), original.getErrorFlag()), std::tuple(35, 2));
        EXPECT_EQ(std::tuple(copy.getSetting(), copy.getTolerance(), copy.getMaxNumIterations()),
                  std::tuple(42, 0.5, 9));
        return copy;
    };

    MinimizeOffset_Iteration offset(host.fi(), "offset", &setting, &meas,
                                    {.desiredMeas = 3, .tolerance = 0.5, .slope = -7, .maxIterations = 9});
    const auto offsetCopy = copyAfterFailure(offset);
    EXPECT_EQ(std::tuple(offsetCopy.getDesiredMeas(), offsetCopy.getSlope()), std::tuple(3, -7));

    FindMinMax_Iteration peak(host.fi(), "peak", &setting, &meas,
                              {.tolerance = 0.5, .findMaximum = true, .maxIterations = 9});
    EXPECT_TRUE(copyAfterFailure(peak).getFindMaximum());
}
