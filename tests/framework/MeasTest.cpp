/*
 * Exercises the measurement classes and the iterations that pair a setting with a measurement,
 * using the calls recorded by ScriptedHost as evidence. An iteration works through pointers to its
 * setting and measurement objects: it writes the setting, lets the measurement wait and read, and
 * keeps its own goal, count and error flag. Names, limits and delays live in the two objects, so
 * changes made there after construction show up in the iteration's next step.
 */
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
    // After makeMeas the stored value is its result of 0, not the 4.0 passed to the constructor.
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
    // A delay of zero is still passed on to the host. calAbus and zeroAbus leave no call behind,
    // and getMeas returns the stored 1.5 without a second read.
    EXPECT_THAT(host.calls.all(), ElementsAre("delayMsec(0)", R"(readAbusPoint("POINT", 1024, 20))"));
}

TEST(Meas, QueryGivesItsLeadingInteger)
{
    ScriptedHost host;
    // Conversion stops at the first character that does not belong to an integer, so "12.7" gives
    // 12 and "none" gives 0.
    host.source.replies["COUNT?"] = {"12.7\n", "none"};
    Scpi_Meas meas{host.fi(), "COUNT?", 0.0, 30};
    EXPECT_EQ(meas.makeMeas(), 12);
    // The wait lies between sending the query and reading its reply.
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
    // The requested start of 500 is limited to the upper bound of 100 as it is stored, and nothing
    // is written to the latch.
    EXPECT_EQ(dac.getSetting(), 100);
    EXPECT_EQ(meas.getMeas(), 2.5);
    EXPECT_THAT(host.calls.all(), IsEmpty());

    iteration.setMeasDelayMsec(7);
    iteration.setMeasNumAverages(16);
    // 100 is already the stored setting, yet the latch has to be written, because storing it never
    // reached the hardware.
    iteration.measureAtSetting(100);
    EXPECT_THAT(host.calls.all(),
                ElementsAre(R"(setLatch("DAC", 100))", "delayMsec(7)", R"(readAbusPoint("POINT", 16, 20))"));
}

TEST(Iteration, CopyOfASearchKeepsItsGoalAndStartsAfresh)
{
    ScriptedHost host;
    Setting setting{host.fi(), "setting", 0, 0, 100, 1};
    Meas meas{host.fi(), "meas", 0.0, 0, 1};
    // Puts the search into a failed state, copies it and returns the copy, so that the caller can
    // check the fields of its own iteration type. Iteration count and error flag start again at 0
    // in the copy and stay at 35 and 2 in the original.
    const auto copyAfterFailure = [&](auto& original) {
        original.setIterationName("renamed");
        original.setTolerance(0.5);
        original.setMaxNumIterations(9);
        original.setSetting(42);
        original.setNumIterations(35);
        original.setErrorFlag(2);
        auto copy = original;
        EXPECT_EQ(std::tuple(copy.getNumIterations(), copy.getErrorFlag()), std::tuple(0, 0));
        EXPECT_EQ(std::tuple(original.getNumIterations(), original.getErrorFlag()), std::tuple(35, 2));
        EXPECT_EQ(std::tuple(copy.getSetting(), copy.getTolerance(), copy.getMaxNumIterations()),
                  std::tuple(42, 0.5, 9));
        EXPECT_STREQ(copy.getIterationName(), "renamed");
        return copy;
    };

    MinimizeOffset_Iteration offset(host.fi(), "offset", &setting, &meas, {.desiredMeas = 3, .slope = -7});
    const auto offsetCopy = copyAfterFailure(offset);
    EXPECT_EQ(std::tuple(offsetCopy.getDesiredMeas(), offsetCopy.getSlope()), std::tuple(3, -7));

    FindMinMax_Iteration peak(host.fi(), "peak", &setting, &meas, {});
    peak.setFindMaximum(true);
    EXPECT_TRUE(copyAfterFailure(peak).getFindMaximum());
}

TEST(Iteration, ForwardsToItsSettingAndItsMeasurement)
{
    ScriptedHost host;
    host.points["POINT"] = [] { return 1.5; };
    Dac_Setting dac{host.fi(), "old", 0, 0, 10, 1};
    Abus_Meas meas{host.fi(), "old", 0.0, 5, Averages{8}, PeriodUsec{20}};
    FindMinMax_Iteration iteration{host.fi(), "old", &dac, &meas, {}};
    // The names change after the iteration was built, and the calls below must already use the new
    // ones.
    dac.setSettingName("DAC");
    meas.setMeasName("POINT");
    meas.setMeasPeriodUsec(64);
    iteration.setSettingLowerLimit(20);
    iteration.setSettingUpperLimit(40);
    iteration.setSettingResolution(4);

    // With limits 20 to 40 and a resolution of 4, 0 is raised to 20, 29 goes to the nearest step
    // (29 / 4 = 7.25, so 7 * 4 = 28) and 99 is lowered to 40.
    for (const double value : {0, 29, 99}) {
        iteration.applySetting(value);
    }
    EXPECT_EQ(iteration.makeMeas(), 1.5);
    EXPECT_THAT(host.calls.all(),
                ElementsAre(R"(setLatch("DAC", 20))", R"(setLatch("DAC", 28))", R"(setLatch("DAC", 40))",
                            "delayMsec(5)", R"(readAbusPoint("POINT", 8, 64))"));
    host.latches["DAC"] = 33;
    // Reading back applies the resolution as well: 33 / 4 = 8.25 becomes 8 * 4 = 32.
    EXPECT_EQ(iteration.readSetting(), 32);
    EXPECT_STREQ(iteration.getSettingName(), "DAC");
    EXPECT_STREQ(iteration.getMeasName(), "POINT");
    EXPECT_EQ(std::tuple(iteration.getMeasDelayMsec(), iteration.getMeasNumAverages()), std::tuple(5, 8));
}
