#include "framework/measure/Abus_Meas.h"
#include "framework/measure/FindMinMax_Iteration.h"
#include "framework/measure/MinimizeOffset_Iteration.h"
#include "framework/utils/CalTestUtils.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <cmath>

using testing::DoubleNear;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

using Response = double (*)(double);

/// Keeps every value that a search asks for.
struct RecordingSetting : Setting {
    using Setting::Setting;

    void applySetting(double value) override
    {
        applied.push_back(value);
        Setting::applySetting(value);
    }

    std::vector<double> applied;
};

/// A setting from 0 to 1000, which makes the offset search's base step 20 and its longest step 200.
struct Bench {
    explicit Bench(Response response)
    {
        host.points["POINT"] = [this, response] { return response(setting.getSetting()); };
    }

    bool minimizeOffset(const MinimizeOffset_Iteration::Parameters& parameters)
    {
        MinimizeOffset_Iteration iteration{host.fi(), "Null", &setting, &meas, parameters};
        return CalTestUtils::minimizeOffset(iteration, passes, errorFlag);
    }

    bool findMinMax(const FindMinMax_Iteration::Parameters& parameters)
    {
        FindMinMax_Iteration iteration{host.fi(), "Peak", &setting, &meas, parameters};
        return CalTestUtils::findMinMax(iteration, passes, errorFlag);
    }

    ScriptedHost host;
    RecordingSetting setting{host.fi(), "SETTING", 0, 0, 1000, 1};
    Abus_Meas meas{host.fi(), "POINT", 0.0, 0, Averages{1}, PeriodUsec{1}};
    int passes = -1;
    int errorFlag = -1;
};

double rising(double x)
{
    return x / 100;
}

double bowl(double x)
{
    return 2 + (x - 300) * (x - 300);
}

struct OffsetCase {
    const char* name;
    Response response;
    MinimizeOffset_Iteration::Parameters parameters;
    std::vector<double> applied; ///< worked by hand
    double stored;
    OffsetErrorFlag errorFlag;
    const char* logged = "";
};

const OffsetCase kOffsetCases[] = {
    {"already there",
     rising,
     {.initialSetting = 500.4, .initialMeas = 5, .desiredMeas = 5, .tolerance = 0.001},
     {},
     500,
     OFFSET_NO_ERROR},
    {"rising, with a step cut to the longest",
     rising,
     {.initialSetting = 100, .desiredMeas = 5, .tolerance = 0.001},
     {100, 120, 320, 500},
     500,
     OFFSET_NO_ERROR},
    {"falling, from just below the upper limit",
     [](double x) { return 10 - x / 100; },
     {.initialSetting = 990, .desiredMeas = 2, .tolerance = 0.001},
     {990, 970, 800},
     800,
     OFFSET_NO_ERROR},
    {"slope and first reading given",
     rising,
     {.initialSetting = 400, .initialMeas = 4, .desiredMeas = 5, .tolerance = 0.001, .slope = 100},
     {500},
     500,
     OFFSET_NO_ERROR},
    {"exactly at the tolerance is not yet there",
     [](double x) { return x; },
     {.initialSetting = 470, .desiredMeas = 500, .tolerance = 10},
     {470, 490, 500},
     500,
     OFFSET_NO_ERROR},
    {"a step back to the last setting bisects",
     [](double x) { return x < 500 ? -1 : (x - 500) * 9.9; },
     {.initialSetting = 490, .desiredMeas = 0, .tolerance = 0.5},
     {490, 510, 500},
     500,
     OFFSET_NO_ERROR},
    {"restart from the nearer limit",
     rising,
     {.initialSetting = 100, .desiredMeas = 9.5, .tolerance = 0.001, .maxIterations = 4},
     {100, 120, 320, 520, 720, 0, 1000, 979, 951, 950},
     950,
     OFFSET_NO_ERROR},
    {"between two settings",
     [](double x) { return x; },
     {.initialSetting = 490, .desiredMeas = 500.3, .tolerance = 0.1},
     {490, 510, 500, 501},
     500,
     OFFSET_BOUNDED,
     "Aborting Iteration\nIteration Name: Null\nWarning - Iteration Bounded\n"},
    {"between two settings, nearer the upper",
     [](double x) { return x; },
     {.initialSetting = 490, .desiredMeas = 500.7, .tolerance = 0.1},
     {490, 510, 501, 496, 499, 500},
     501,
     OFFSET_BOUNDED},
    {"stepped",
     [](double x) { return x < 505 ? -1.0 : 2.0; },
     {.initialSetting = 490, .desiredMeas = 0, .tolerance = 0.1},
     {490, 510, 497, 501, 509, 504, 506, 505},
     504,
     OFFSET_BOUNDED,
     "Converging toward desired value."},
    {"a bump inside the bracket",
     [](double x) { return x == 500 ? 3 : (x - 500) / 10; },
     {.initialSetting = 490, .desiredMeas = 0, .tolerance = 0.1},
     {490, 510, 500},
     510,
     OFFSET_BOUNDED,
     "Diverging from desired value."},
    {"out of passes twice",
     rising,
     {.initialSetting = 100, .desiredMeas = 9.5, .tolerance = 0.001, .maxIterations = 1},
     {100, 120, 0, 1000, 0, 1000, 1000},
     1000,
     OFFSET_FAILED,
     "Details: Iteration Failed\n"},
    {"out of passes and out of reach",
     rising,
     {.initialSetting = 100, .desiredMeas = -5, .tolerance = 0.001, .maxIterations = 0},
     {100, 0, 1000, 1000},
     100,
     OFFSET_FAILED},
    {"below the range",
     rising,
     {.initialSetting = 100, .desiredMeas = -5, .tolerance = 0.001},
     {100, 120, 0, 1, 0, 1},
     0,
     OFFSET_AT_MINIMUM,
     "Details: Set Value is at Minimum Value\n"},
    {"above the range",
     rising,
     {.initialSetting = 900, .desiredMeas = 20, .tolerance = 0.001},
     {900, 920, 1000, 999, 1000, 999},
     1000,
     OFFSET_AT_MAXIMUM,
     "Details: Set Value is at Maximum Value\n"},
    {"flat: the step doubles, and both limits count together",
     [](double) { return 1.0; },
     {.initialSetting = 100, .desiredMeas = 5, .tolerance = 0.001},
     {100, 120, 160, 240, 400, 600, 800, 1000, 999, 997, 993, 985, 969, 937, 873, 745,
      545, 345, 145, 0,   1,   3,   7,   15,   31,  63,  127, 255, 455, 655, 855},
     855,
     OFFSET_AT_MAXIMUM},
    {"no number at all",
     [](double) -> double { return NAN; },
     {.initialSetting = 100, .desiredMeas = 5, .tolerance = 0.001, .slope = 100},
     {100},
     100,
     OFFSET_FAILED,
     "Details: Iteration Failed\n"},
    {"no number on the way",
     [](double x) { return x < 300 ? x / 100 : NAN; },
     {.initialSetting = 100, .desiredMeas = 5, .tolerance = 0.001},
     {100, 120, 320},
     120,
     OFFSET_FAILED},
    {"infinite on the way",
     [](double x) { return x < 300 ? x / 100 : INFINITY; },
     {.initialSetting = 100, .desiredMeas = 5, .tolerance = 0.001},
     {100, 120, 320},
     120,
     OFFSET_FAILED},
    {"no number to aim at",
     rising,
     {.initialSetting = 100, .desiredMeas = NAN, .tolerance = 0.001},
     {100},
     100,
     OFFSET_FAILED},
};

} // namespace

TEST(MinimizeOffset, AppliesTheSettingsWorkedByHand)
{
    for (const auto& expected : kOffsetCases) {
        SCOPED_TRACE(expected.name);
        Bench bench{expected.response};
        EXPECT_EQ(bench.minimizeOffset(expected.parameters), expected.errorFlag <= OFFSET_BOUNDED);
        EXPECT_EQ(bench.errorFlag, expected.errorFlag);
        EXPECT_EQ(bench.setting.applied, expected.applied);
        EXPECT_EQ(bench.setting.getSetting(), expected.stored);
        EXPECT_THAT(bench.meas.getMeas(), testing::NanSensitiveDoubleEq(expected.response(expected.stored)));
        EXPECT_THAT(bench.host.log, HasSubstr(expected.logged));
        EXPECT_EQ(bench.host.report.empty(), expected.errorFlag <= OFFSET_BOUNDED);
    }
}

TEST(MinimizeOffset, ReversedLimitsViolateTheBracket)
{
    Bench bench{rising};
    bench.setting.setSettingLowerLimit(1000);
    bench.setting.setSettingUpperLimit(0);
    EXPECT_FALSE(bench.minimizeOffset({.initialSetting = 500, .desiredMeas = 7, .tolerance = 0.001}));
    EXPECT_EQ(bench.errorFlag, OFFSET_BOUNDING_VIOLATION);
    EXPECT_THAT(bench.setting.applied, ElementsAre(500, 499));
    EXPECT_THAT(bench.host.log, HasSubstr("Iteration Bounding Violation"));
}

TEST(MinimizeOffset, SecondCallGoesOnFromTheStoredPointAndSlope)
{
    Bench bench{rising};
    bench.setting.setSettingResolution(0.25);
    MinimizeOffset_Iteration iteration(bench.host.fi(), "Null", &bench.setting, &bench.meas,
                                       {.initialSetting = 100, .desiredMeas = 2.0025, .tolerance = 0.001});
    EXPECT_TRUE(CalTestUtils::minimizeOffset(iteration, bench.passes, bench.errorFlag));
    EXPECT_NEAR(iteration.getSlope(), 100, 1e-9);

    iteration.setDesiredMeas(1.5);
    EXPECT_TRUE(CalTestUtils::minimizeOffset(iteration, bench.passes, bench.errorFlag));
    EXPECT_THAT(bench.setting.applied, ElementsAre(100, 120, 200.25, 150));
    EXPECT_EQ(bench.passes, 1);
    EXPECT_EQ(iteration.getNumIterations(), 3);
}

TEST(MinimizeOffset, ZeroResolutionIsReportedAndEnds)
{
    Bench bench{rising};
    bench.setting.setSettingResolution(0);
    EXPECT_FALSE(bench.minimizeOffset({.initialSetting = 100, .desiredMeas = 5, .tolerance = 0.001}));
    EXPECT_THAT(bench.host.log, HasSubstr("Setting Resolution set to zero."));
}

TEST(MinimizeOffset, LogsItsTableAtTheHighestLevelOnly)
{
    Bench bench{rising};
    bench.minimizeOffset({.initialSetting = 100, .desiredMeas = 1.2, .tolerance = 0.001});
    EXPECT_EQ(bench.host.log, "\nIteration Name: Null\n\n"
                              "          Meas        DesMeas   Tolernc   Setting     Delta  LowerBnd  UpperBnd\n"
                              "             1            1.2     0.001       100        20         0      1000\n"
                              "           1.2            1.2     0.001       120         0         0      1000\n"
                              "settting:                      120\n"
                              "meas:                          1.2\n"
                              "slope:                           0\n");
    bench.host.log.clear();
    bench.host.flags["LogfileEnable"] = "MEDIUM";
    bench.minimizeOffset({.initialSetting = 100, .desiredMeas = 1.2, .tolerance = 0.001});
    EXPECT_EQ(bench.host.log, "");
}

TEST(FindMinMax, TwoGoldenStepsThenTheVertexOfAParabola)
{
    Bench bench{bowl};
    bench.setting.setSettingResolution(1e-6);
    EXPECT_TRUE(bench.findMinMax({.initialSetting = 500, .tolerance = 3}));
    // 500 - 0.382 x 500, then 309.02 - 0.382 x 309.02, then the vertex, then the shortest step to either side.
    const auto near = [](double x) { return DoubleNear(x, 1e-3); };
    EXPECT_THAT(bench.setting.applied,
                testing::UnorderedElementsAre(500, near(309.017), near(190.983), near(300), near(299), near(301)));
    EXPECT_NEAR(bench.setting.getSetting(), 300, 1e-3);
    EXPECT_NEAR(bench.meas.getMeas(), 2, 1e-6);
    EXPECT_EQ(bench.passes, 5);
    EXPECT_EQ(bench.errorFlag, 0);
}

TEST(FindMinMax, FindsKnownExtremes)
{
    const struct {
        Response response;
        bool findMaximum;
        double at;
    } cases[] = {
        {[](double x) { return 3 * std::sin(x / 400); }, true, 628.3},
        {[](double x) { return std::abs(x - 777); }, false, 777},
        {rising, false, 0},
        {rising, true, 1000},
        {[](double x) { return x < 450 ? bowl(x) : NAN; }, false, 300},
    };
    for (const auto& [response, findMaximum, at] : cases) {
        Bench bench{response};
        EXPECT_TRUE(bench.findMinMax({.initialSetting = 500, .tolerance = 0.01, .findMaximum = findMaximum})) << at;
        EXPECT_NEAR(bench.setting.getSetting(), at, 2.01);
        EXPECT_EQ(bench.meas.getMeas(), response(std::round(bench.setting.getSetting()))) << at;
    }
}

TEST(FindMinMax, OutOfPassesFailsAndKeepsTheBestPoint)
{
    Bench bench{bowl};
    EXPECT_FALSE(bench.findMinMax({.initialSetting = 500, .tolerance = 0.01, .maxIterations = 2}));
    EXPECT_EQ(bench.passes, 3);
    EXPECT_EQ(bench.errorFlag, 1);
    EXPECT_NEAR(bench.setting.getSetting(), 309.017, 1e-3);
    EXPECT_NEAR(bench.setting.applied.back(), 190.983, 1e-3);
    EXPECT_THAT(bench.host.log, HasSubstr("Maximum number of iterations exceeded."));
}

TEST(FindMinMax, FailsWithoutAFiniteReading)
{
    const Response responses[] = {[](double) -> double { return NAN; }, [](double) -> double { return -INFINITY; }};
    for (const Response response : responses) {
        Bench bench{response};
        EXPECT_FALSE(bench.findMinMax({.initialSetting = 500, .tolerance = 0.01}));
        EXPECT_EQ(bench.errorFlag, 1);
        EXPECT_THAT(bench.setting.applied, Each(Not(testing::IsNan())));
    }
}
