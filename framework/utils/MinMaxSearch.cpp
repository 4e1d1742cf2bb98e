/*
 * Looks for the setting with the lowest or highest reading between two limits, using Brent's
 * method. MinMaxSearch measures the starting setting, then repeats three steps: chooseTrial picks
 * a setting from the best points so far, measure reads it, and admit narrows the bracket and ranks
 * the result. It stops when the bracket has closed round the best point or the passes run out.
 * finish then puts the best point, the pass count and the error flag into the iteration object,
 * from which findMinMax hands the flag on.
 */
#include "framework/measure/FindMinMax_Iteration.h"
#include "framework/utils/CalTestUtils.h"

#include <cmath>
#include <limits>

namespace {

constexpr const char* kWhere = "CalTestUtils::findMinMax";

/// (3 - sqrt 5) / 2
constexpr double kGoldenFraction = 0.3819660112501051;

struct Point {
    double setting;
    double reading;
    double cost; ///< what is minimised: the reading, negated in a search for the maximum
};

/// Two trials closer than this cannot be told apart.
double shortestStep(const FindMinMax_Iteration& iteration)
{
    const double resolution = iteration.getSettingResolution();
    // A resolution of 4 with a tolerance of 0.3 gives 2 + 0.1 = 2.1; a resolution of 0.5 gives
    // 0.25 + 0.1 = 0.35.
    return (resolution > 1.0 ? std::sqrt(resolution) : resolution * resolution) + iteration.getTolerance() / 3.0;
}

/// One run of Brent's method: a parabola through the three best points, or a golden-section step where the parabola
/// cannot be trusted.
class MinMaxSearch {
public:
    explicit MinMaxSearch(FindMinMax_Iteration& iteration);

    bool run();
    int passes() const { return m_passes; }

private:
    Point measure(double setting);
    bool converged() const;
    double chooseTrial();
    void takeGoldenStep();
    bool takeParabolicStep();
    void admit(const Point& trial);
    bool finish();

    double middle() const { return (m_lower + m_upper) * 0.5; }
    void logProgress(const Point& point) const;

    FindMinMax_Iteration& m_iteration;
    double m_shortestStep;
    double m_lower;
    double m_upper;
    Point m_best{};
    Point m_second{};
    Point m_third{};
    double m_step = 0.0;
    // Starts at 0, which makes the first trial a golden step, since a parabola needs three
    // different points.
    double m_earlierStep = 0.0;
    int m_passes = 0;
};

MinMaxSearch::MinMaxSearch(FindMinMax_Iteration& iteration)
    : m_iteration{iteration},
      m_shortestStep{shortestStep(iteration)},
      m_lower{iteration.getSettingLowerLimit()},
      m_upper{iteration.getSettingUpperLimit()}
{}

bool MinMaxSearch::run()
{
    // All three points start out equal; admit recognises such duplicates by their settings and
    // replaces them with real trials.
    m_best = m_second = m_third = measure(m_iteration.getSetting());
    m_iteration.setErrorFlag(0);
    logText(HIGH, "\nIteration Name: %s\n\n", m_iteration.getIterationName());
    logText(HIGH, "%9s%9s%9s%9s%9s%9s\n", "Step", "Meas", "Tolernc", "Setting", "LowerBnd", "UpperBnd");
    logProgress(m_best);

    // The pass that breaks the limit is counted but not measured. The count then stands one above
    // the maximum, which is how finish knows that the search ran out.
    while (!converged() && ++m_passes <= m_iteration.getMaxNumIterations()) {
        const Point trial = measure(chooseTrial());
        admit(trial);
        logProgress(trial);
    }
    return finish();
}

/// A reading that is not a number counts as the worst there is.
Point MinMaxSearch::measure(double setting)
{
    const double reading = m_iteration.measureAtSetting(setting);
    const double cost = m_iteration.getFindMaximum() ? -reading : reading;
    // An infinite cost cannot displace a finite best point, and a first reading of NaN gives way
    // to the first finite one. The reading itself is kept, so finish can still see that it is not
    // finite.
    return {setting, reading, std::isnan(cost) ? std::numeric_limits<double>::infinity() : cost};
}

bool MinMaxSearch::converged() const
{
    // True when both ends lie within two shortest steps of the best point. With a shortest step of
    // 1, a bracket from 10 to 13 and the best at 11, the test is 0.5 <= 2 - 1.5, and the search
    // ends.
    return std::abs(m_best.setting - middle()) <= 2.0 * m_shortestStep - (m_upper - m_lower) * 0.5;
}

double MinMaxSearch::chooseTrial()
{
    if (std::abs(m_earlierStep) <= m_shortestStep) {
        logText(HIGH, "Proceeding with a golden iteration step.\n");
        takeGoldenStep();
    } else {
        logText(HIGH, "Proceeding with a parabolic iteration step.\n");
        if (!takeParabolicStep()) {
            takeGoldenStep();
        }
    }
    // A trial is kept at least one shortest step from the best point; a nearer one would add no
    // information.
    if (std::abs(m_step) >= m_shortestStep) {
        return m_best.setting + m_step;
    }
    return m_best.setting + (m_step > 0.0 ? m_shortestStep : -m_shortestStep);
}

/// Into the larger part of the bracket.
void MinMaxSearch::takeGoldenStep()
{
    // In a bracket from 0 to 10 with the best at 4, the larger part is the 6 above it, so the step
    // is 2.29 and the trial 6.29. From the exact middle it goes down.
    m_earlierStep = (m_best.setting >= middle() ? m_lower : m_upper) - m_best.setting;
    m_step = kGoldenFraction * m_earlierStep;
}

/// To the vertex, p / q away, if that is inside the bracket and less than half the step before last.
bool MinMaxSearch::takeParabolicStep()
{
    const double x = m_best.setting;
    const double bySecond = (x - m_second.setting) * (m_best.cost - m_third.cost);
    const double byThird = (x - m_third.setting) * (m_best.cost - m_second.cost);
    const double numerator = (x - m_third.setting) * byThird - (x - m_second.setting) * bySecond;
    const double denominator = 2.0 * (byThird - bySecond);
    // The sign moves into p so that q is never negative and the bounds below can be multiplied by
    // it. For costs 1 at 2, 4 at 5 and 9 at 0, p and q are both 60, and the step of 1 leads to the
    // vertex at 3.
    const double p = denominator > 0.0 ? -numerator : numerator;
    const double q = std::abs(denominator);

    // The strict comparison also refuses q = 0, which coinciding points produce, so the division
    // below is never by zero. Infinite costs end in infinity or NaN and fail it as well.
    const bool trusted =
        std::abs(p) < std::abs(0.5 * q * m_earlierStep) && p >= q * (m_lower - x) && p < q * (m_upper - x);
    if (!trusted) {
        return false;
    }
    // Must be saved before m_step is overwritten, since the next pass judges its parabola by it.
    m_earlierStep = m_step;
    m_step = p / q;
    const double vertex = x + m_step;
    // A vertex this close to an end is replaced by one shortest step towards the middle.
    if (vertex - m_lower < 2.0 * m_shortestStep || m_upper - vertex < 2.0 * m_shortestStep) {
        m_step = middle() - x > 0.0 ? m_shortestStep : -m_shortestStep;
    }
    return true;
}

/// Narrows the bracket, and ranks the trial among the three best points.
void MinMaxSearch::admit(const Point& trial)
{
    const bool above = trial.setting >= m_best.setting;
    // With the best at 4, a better trial at 6 makes 4 the lower end, while a worse one makes 6 the
    // upper end. Equal costs count as better.
    if (trial.cost <= m_best.cost) {
        (above ? m_lower : m_upper) = m_best.setting;
        m_third = m_second;
        m_second = m_best;
        m_best = trial;
        return;
    }
    (above ? m_upper : m_lower) = trial.setting;
    if (trial.cost <= m_second.cost || m_second.setting == m_best.setting) {
        m_third = m_second;
        m_second = trial;
    } else if (trial.cost <= m_third.cost || m_third.setting == m_best.setting || m_third.setting == m_second.setting) {
        m_third = trial;
    }
}

bool MinMaxSearch::finish()
{
    const bool outOfPasses = m_passes > m_iteration.getMaxNumIterations();
    const bool found = !outOfPasses && std::isfinite(m_best.reading);
    if (!found) {
        logError(kWhere, outOfPasses ? "Maximum number of iterations exceeded.\n" : "No finite reading found.\n");
        logText(LOW, "Aborting Iteration\n");
        logText(LOW, "Iteration Name: %s\n", m_iteration.getIterationName());
    }
    // The best point is stored even when the search failed, so a caller must look at the result or
    // the error flag. The passes are added to those of earlier runs.
    m_iteration.setMeas(m_best.reading);
    m_iteration.setSetting(m_best.setting);
    m_iteration.setNumIterations(m_iteration.getNumIterations() + m_passes);
    m_iteration.setErrorFlag(found ? 0 : 1);
    logText(HIGH, "%-15s%7.4g\n", "settting: ", m_iteration.getSetting());
    logText(HIGH, "%-15s%7.4g\n", "meas: ", m_iteration.getMeas());
    return found;
}

void MinMaxSearch::logProgress(const Point& point) const
{
    CalTestUtils::findMinMaxUpdateProgress(m_passes, point.reading, m_shortestStep, point.setting, m_lower, m_upper);
}

} // namespace

bool CalTestUtils::findMinMax(FindMinMax_Iteration& iteration, int& passes, int& errorFlag)
{
    MinMaxSearch search{iteration};
    const bool found = search.run();
    passes = search.passes();
    errorFlag = iteration.getErrorFlag();
    return found;
}

void CalTestUtils::findMinMaxUpdateProgress(double passes, double reading, double tolerance, double setting,
                                            double lowerBound, double upperBound)
{
    logText(HIGH, "%8.4g %8.4g %8.4g %8.4g %8.4g %8.4g\n", passes, reading, tolerance, setting, lowerBound, upperBound);
}
