/*
 * Checks the polynomial least-squares fit and the linear solver on data with known answers. Points
 * and a degree go in, and the coefficients come back lowest power first, with degree + 1 places
 * expected. Messages and residuals go to the host's log, so each test needs a host.
 */
#include "framework/utils/CalTestUtils.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <cmath>

using testing::DoubleNear;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using Values = std::vector<double>;

TEST(CurveFit, RecoversWampler1AndClipsAHigherDegree)
{
    ScriptedHost host;
    Values xs;
    Values ys;
    // Each power has coefficient 1. The largest value, at x = 20, is 3368421, which still fits an
    // int.
    for (int x = 0; x <= 20; ++x) {
        xs.push_back(x);
        ys.push_back(1 + x + x * x + x * x * x + x * x * x * x + x * x * x * x * x);
    }
    Values coef(6);
    EXPECT_TRUE(CalTestUtils::polynomialCurvefit(xs, ys, 5, coef));
    EXPECT_THAT(coef, Each(DoubleNear(1, 1e-5)));

    // Degree 6 is cut to 5, so the first six results equal the earlier fit exactly and the seventh
    // place is set to 0.
    Values longer(7, 9.0);
    EXPECT_TRUE(CalTestUtils::polynomialCurvefit(xs, ys, 6, longer));
    coef.push_back(0);
    EXPECT_EQ(longer, coef);
    EXPECT_THAT(host.log, HasSubstr("Degree clipped to 5."));
}

TEST(CurveFit, FitsALineThroughScatteredPointsAndLogsTheResiduals)
{
    ScriptedHost host;
    Values coef(2);
    // The slope is (13 - 11) / 2 = 1 and the intercept 13 - 1 x 2 = 11. At x = 2 the line gives 13
    // against a measured 15, the residual 2 in the log.
    EXPECT_TRUE(CalTestUtils::polynomialCurvefit(Values{1, 2, 3}, Values{11, 15, 13}, 1, coef));
    EXPECT_THAT(coef, ElementsAre(DoubleNear(11, 1e-12), DoubleNear(1, 1e-12)));
    EXPECT_THAT(host.log, HasSubstr("  1             2            15            13             2\n"));
}

TEST(CurveFit, LevelDataNeedNoFit)
{
    ScriptedHost host;
    Values coef(3, 9.0);
    // Equal y values are answered before the other checks: two points at the same x would not
    // support degree 2.
    EXPECT_TRUE(CalTestUtils::polynomialCurvefit(Values{1, 1}, Values{4, 4}, 2, coef));
    EXPECT_THAT(coef, ElementsAre(4, 0, 0));
    EXPECT_EQ(host.log, "");
}

TEST(CurveFit, RefusesWhatCannotBeFitted)
{
    const struct {
        Values x;
        Values y;
        int degree;
        const char* error;
        // What the first coefficient holds after the failure. The singular case has just two
        // distinct x values for a parabola and falls back to 4, the first y; the others leave all
        // zeros.
        double constant = 0;
    } cases[] = {
        {{2, 2}, {1, 3}, 1, "No Solution Possible."},
        {{1, 2}, {1, 3}, 0, "Degree must be greater than 0."},
        {{1, 2}, {1, 3}, 2, "Not enough data points"},
        {{}, {}, 1, "Not enough data points"},
        {{1, 2, 3}, {5, NAN, 5}, 1, "No Solution Possible."},
        {{1, INFINITY}, {1, 3}, 1, "No Solution Possible."},
        {{0, 0, 1, 1}, {4, 5, 6, 7}, 2, "Matrix is singular.", 4},
    };
    for (const auto& [x, y, degree, error, constant] : cases) {
        ScriptedHost host;
        Values coef(degree + 1, 9.0);
        EXPECT_FALSE(CalTestUtils::polynomialCurvefit(x, y, degree, coef)) << error;
        Values expected(degree + 1);
        expected[0] = constant;
        EXPECT_EQ(coef, expected) << error;
        EXPECT_THAT(host.log, HasSubstr(error));
    }
}

TEST(CurveFit, SolvesASystemThatNeedsARowSwap)
{
    ScriptedHost host;
    // The leading 0 cannot serve as a pivot. Rows are 6 wide whatever the size of the system, so
    // size 7 is refused below.
    double a[3][6] = {{0, 2, 1}, {1, 0, 1}, {4, 2, 0}};
    const double b[] = {-1, 4, 0};
    Values solution(3);
    EXPECT_TRUE(CalTestUtils::solveLinearEquations(3, a, b, solution.data()));
    EXPECT_THAT(solution, ElementsAre(DoubleNear(1, 1e-12), DoubleNear(-2, 1e-12), DoubleNear(3, 1e-12)));
    EXPECT_FALSE(CalTestUtils::solveLinearEquations(7, a, b, solution.data()));
}
