/*
 * Searches for the setting at which a measurement gives a desired reading. OffsetSearch reads the
 * start, plans a first step from the known slope or a fraction of the range, and then repeats
 * makePass: measure the trial, close the bracket, propose a new setting by the secant and keep it
 * inside. m_last and m_trial are the two newest points, and the error flag, once set, ends the
 * loop. finish stores the better of the two in the iteration object, along with the slope for a
 * later run.
 */
#include "framework/measure/MinimizeOffset_Iteration.h"
#include "framework/utils/CalTestUtils.h"

#include <cmath>

namespace {

using Utils = CalTestUtils;

constexpr const char* kWhere = "CalTestUtils::minimizeOffset";

constexpr double kBaseStepsInRange = 50.0;
constexpr double kLongestStepInBaseSteps = 10.0;
constexpr int kToleratedLimitHits = 4;
/// Farther from the desired reading than any real one.
constexpr double kNoReading = 9e99;

/// A setting, counted in steps of the resolution, and the reading there.
struct Point {
    double setting;
    double reading;
};

double nearestWhole(double x)
{
    return Utils::pround(x, 0);
}

const char* describe(int errorFlag)
{
    switch (errorFlag) {
    case OFFSET_BOUNDED:
        return "Warning - Iteration Bounded";
    case OFFSET_FAILED:
        return "Iteration Failed";
    case OFFSET_BOUNDING_VIOLATION:
        return "Iteration Bounding Violation";
    case OFFSET_AT_MINIMUM:
        return "Set Value is at Minimum Value";
    case OFFSET_AT_MAXIMUM:
        return "Set Value is at Maximum Value";
    default:
        return "Error Flag set to an invalid Value";
    }
}

/// One run of the offset search: secant steps on the grid of the resolution, kept inside a bracket that closes round
/// the desired reading, and one restart from the nearer limit when the passes run out.
class OffsetSearch {
public:
    explicit OffsetSearch(MinimizeOffset_Iteration& iteration);

    bool run();
    int passes() const { return m_passes; }
    int errorFlag() const { return m_errorFlag; }

private:
    bool takeFirstReading();
    void planFirstStep();
    bool makePass();
    bool restartFromLimit();
    void updateBracket();
    void closeBracketRoundCrossing();
    void tightenBracket(bool converging);
    void stopAtResolution();
    double proposeSetting();
    void countLimitHits(double proposal);
    double keepInBracket(double proposal);
    bool finish();
    void reportError() const;
    void storeOutcome();

    // The one place where steps are turned back into units of the setting before a measurement.
    double measure(double setting) { return m_iteration.measureAtSetting(setting * m_resolution); }
    double miss(const Point& point) const { return std::abs(point.reading - m_desired); }
    // A reading equal to the desired one counts as below it, as sgn gives 1 for zero.
    int side(const Point& point) const { return Utils::sgn(m_desired - point.reading); }
    bool movingUp() const { return m_step >= 0.0; }
    // Compares settings, not readings: an end measured exactly at its limit still counts as
    // unmoved.
    bool bothEndsMoved() const { return m_lower.setting != m_lowerLimit && m_upper.setting != m_upperLimit; }
    double bracketMiddle() const { return nearestWhole((m_lower.setting + m_upper.setting) * 0.5); }
    double secantStep(const Point& from) const { return nearestWhole((m_desired - from.reading) * m_slope); }
    double limited(double step) const;
    void openBracket();
    void logHeader() const;
    void logProgress(const Point& point, double step) const;

    MinimizeOffset_Iteration& m_iteration;
    DiagnosticFlagsEnum m_logLevel;
    double m_resolution;
    double m_desired;
    double m_tolerance;
    int64_t m_budget;

    // All of these count in steps of the resolution.
    double m_lowerLimit = 0.0;
    double m_upperLimit = 0.0;
    double m_baseStep = 1.0;
    // A value of 0 means that the slope is not known.
    double m_slope = 0.0; ///< steps per reading unit
    double m_step = 0.0;  ///< from m_last to m_trial
    double m_previousStep = 0.0;
    Point m_last{};
    Point m_trial{};
    Point m_lower{}; ///< the ends of the bracket
    Point m_upper{};

    int m_passes = 0;
    int m_limitHits = 0; ///< at either limit
    bool m_restarted = false;
    OffsetErrorFlag m_errorFlag = OFFSET_NO_ERROR;
};

OffsetSearch::OffsetSearch(MinimizeOffset_Iteration& iteration)
    : m_iteration{iteration},
      m_logLevel{Utils::getFlagEnum(flag::LogfileEnable)},
      m_resolution{iteration.getSettingResolution()},
      m_desired{iteration.getDesiredMeas()},
      m_tolerance{iteration.getTolerance()},
      m_budget{iteration.getMaxNumIterations()}
{
    const bool onGrid = m_resolution != 0.0;
    if (!onGrid) {
        logError(kWhere, "Setting Resolution set to zero.");
        m_resolution = 1.0;
    }
    // Without a resolution there is no grid, so the values are taken as they are and one step is
    // one unit.
    const auto inSteps = [&](double value) { return onGrid ? nearestWhole(value / m_resolution) : value; };
    m_lowerLimit = inSteps(iteration.getSettingLowerLimit());
    m_upperLimit = inSteps(iteration.getSettingUpperLimit());
    m_last = {inSteps(iteration.getSetting()), iteration.getMeas()};
    // The iteration holds the slope in setting units per reading unit; dividing by the resolution
    // makes it steps, and storeOutcome reverses this.
    m_slope = std::isfinite(iteration.getSlope()) ? iteration.getSlope() / m_resolution : 0.0;
    // A range of 4095 steps gives a base step of floor(81.9 + 0.5) = 82 and so a longest step of
    // 820. A range of 20 would give 0 and is raised to 1.
    m_baseStep = Utils::maxValue(1.0, std::floor((m_upperLimit - m_lowerLimit) / kBaseStepsInRange + 0.5));
    openBracket();
}

bool OffsetSearch::run()
{
    m_iteration.setErrorFlag(OFFSET_NO_ERROR);
    logHeader();
    if (takeFirstReading()) {
        planFirstStep();
        while (makePass()) {
        }
    }
    return finish();
}

/// True when there is something to search for.
bool OffsetSearch::takeFirstReading()
{
    // A stored reading that rounds to zero at six decimals, such as 4e-7, is taken as not given
    // and is measured.
    const bool readingGiven = Utils::pround(m_last.reading, -6) != 0.0;
    if (!readingGiven) {
        m_last.reading = measure(m_last.setting);
    }
    // finish and storeOutcome look at the trial, so it needs a valid value even if the search ends
    // here.
    m_trial = m_last;
    if (!std::isfinite(miss(m_last)) || !std::isfinite(m_last.setting)) {
        m_errorFlag = OFFSET_FAILED;
        return false;
    }
    // Written as a negation so that a reading exactly on the tolerance is still searched.
    return !(miss(m_last) < m_tolerance);
}

void OffsetSearch::planFirstStep()
{
    if (m_slope != 0.0) {
        m_trial.setting = Utils::clip(m_last.setting + limited(secantStep(m_last)), m_lower.setting, m_upper.setting);
        // Taken after the clipping, so that it is the distance really moved; its sign later tells
        // which point lies above.
        m_step = m_trial.setting - m_last.setting;
    } else {
        // At 4050 with an upper end of 4095 and a base step of 82, going up would overshoot, so
        // the trial is 3968.
        m_step = m_last.setting + m_baseStep > m_upper.setting ? -m_baseStep : m_baseStep;
        m_trial.setting = m_last.setting + m_step;
    }
    logProgress(m_last, m_step);
}

/// Measures the trial setting and chooses the next one. False when the search is over.
bool OffsetSearch::makePass()
{
    // A successful restart uses up this pass without measuring a trial. After a refused one the
    // flag is set, but the code goes on, so that the last guess is measured and can still meet the
    // tolerance.
    if (++m_passes > m_budget && restartFromLimit()) {
        planFirstStep();
        return true;
    }
    m_trial.reading = measure(m_trial.setting);
    if (!std::isfinite(m_trial.reading)) {
        m_errorFlag = OFFSET_FAILED;
        return false;
    }
    if (miss(m_trial) < m_tolerance) {
        return false;
    }

    // The bracket must take in the trial before stopAtResolution looks at its width, and both need
    // m_last as the point before it.
    updateBracket();
    stopAtResolution();
    if (m_errorFlag != OFFSET_NO_ERROR) {
        return false;
    }

    const double proposal = proposeSetting();
    countLimitHits(proposal);
    const double next = keepInBracket(proposal);
    if (m_errorFlag != OFFSET_NO_ERROR) {
        return false;
    }

    logProgress(m_trial, m_step);
    // These are moved on only now, because proposing the next setting needs the previous point and
    // step.
    m_last = m_trial;
    m_previousStep = m_step;
    m_trial.setting = next;
    return true;
}

/// The passes have run out. Starts again, once, if the readings at the limits enclose the desired one.
/// Otherwise the search has failed, and the trial becomes its last guess.
bool OffsetSearch::restartFromLimit()
{
    const Point low{m_lowerLimit + 1.0, measure(m_lowerLimit)};
    const Point high{m_upperLimit - 1.0, measure(m_upperLimit)};
    // clip accepts its bounds in either order, so this works whether the reading rises or falls
    // with the setting.
    const bool enclosed = std::isfinite(low.reading) && std::isfinite(high.reading) &&
                          Utils::clip(m_desired, low.reading, high.reading) == m_desired;
    if (!enclosed || m_restarted) {
        m_errorFlag = OFFSET_FAILED;
        m_trial.setting = bothEndsMoved() ? bracketMiddle() : m_upperLimit;
        return false;
    }
    m_last = miss(low) < miss(high) ? low : high;
    // The pass count is not reset: with a maximum of 20, the second attempt runs until 40 passes
    // in total.
    m_budget *= 2;
    m_slope = 0.0;
    m_restarted = true;
    openBracket();
    return true;
}

void OffsetSearch::updateBracket()
{
    const auto logTrend = [](const char* trend, double first, double second, double third) {
        logText(HIGH, "%s %14.12g %14.12g %14.12g\n", trend, first, second, third);
    };
    // Until both ends have moved, points on one side of the goal leave the bracket as it is, since
    // it does not yet enclose the goal with measured points.
    if (side(m_last) != side(m_trial)) {
        logTrend("Desired value bounded. ", m_last.reading, m_desired, m_trial.reading);
        closeBracketRoundCrossing();
    } else if (bothEndsMoved()) {
        const bool converging = miss(m_trial) <= miss(m_last);
        if (converging) {
            logTrend("Converging toward desired value. ", m_last.reading, m_trial.reading, m_desired);
        } else {
            logTrend("Diverging from desired value. ", m_desired, m_last.reading, m_trial.reading);
        }
        tightenBracket(converging);
    }
}

/// The desired reading lies between the last two points. Each replaces its end unless it is worse.
void OffsetSearch::closeBracketRoundCrossing()
{
    // Above and below refer to the setting. If the desired reading is 3, a move from 10 (reading
    // 1) to 20 (reading 5) makes the bracket 10 to 20.
    const Point& above = movingUp() ? m_trial : m_last;
    const Point& below = movingUp() ? m_last : m_trial;
    if (above.setting <= m_upper.setting && miss(above) <= miss(m_upper)) {
        m_upper = above;
    }
    if (below.setting >= m_lower.setting && miss(below) <= miss(m_lower)) {
        m_lower = below;
    }
}

/// The last two points lie on one side of the desired reading. The better one may replace the end behind it.
void OffsetSearch::tightenBracket(bool converging)
{
    const Point& better = converging ? m_trial : m_last;
    // Improving while moving up, or getting worse while moving down, both mean that the goal is
    // higher up. In a bracket from 10 to 20, going from 12 to 15 and improving lets 15 become the
    // lower end.
    const bool goalIsAbove = converging == movingUp();
    Point& end = goalIsAbove ? m_lower : m_upper;
    const Point& otherEnd = goalIsAbove ? m_upper : m_lower;

    const bool inside = goalIsAbove ? better.setting >= end.setting : better.setting <= end.setting;
    if (inside && (miss(m_trial) <= miss(end) || miss(otherEnd) <= miss(end))) {
        end = better;
    }
}

/// Ends the search, on its best point, when no untried setting is left inside the bracket.
void OffsetSearch::stopAtResolution()
{
    const auto adjacent = [](const Point& a, const Point& b) { return std::abs(a.setting - b.setting) <= 1.0; };
    // Closed means that the ends are neighbours, such as 99 and 100, or that the trial is the only
    // setting between them.
    const bool closed = (adjacent(m_upper, m_trial) && adjacent(m_trial, m_lower)) || adjacent(m_upper, m_lower);
    if (!closed || m_upper.reading == kNoReading || m_lower.reading == kNoReading) {
        return;
    }
    logText(HIGH, "No further refinement possible.\n");
    // When both ends miss by the same amount, the trial stays, even if it is no better.
    if (miss(m_upper) < miss(m_lower) && miss(m_upper) <= miss(m_trial)) {
        m_trial = m_upper;
    } else if (miss(m_lower) < miss(m_upper) && miss(m_lower) <= miss(m_trial)) {
        m_trial = m_lower;
    }
    // May replace a failure set by restartFromLimit, in which case finish counts the search as
    // successful.
    m_errorFlag = OFFSET_BOUNDED;
}

double OffsetSearch::proposeSetting()
{
    // In a bracket from 10 to 12 only 11 is left, whatever the secant says.
    if (m_upper.setting - m_lower.setting == 2.0) {
        const double onlyOneLeft = m_lower.setting + 1.0;
        m_step = onlyOneLeft - m_trial.setting;
        return onlyOneLeft;
    }
    // Equal readings give no slope and would divide by zero, so the search strides on in the same
    // direction with twice the step.
    if (m_trial.reading == m_last.reading) {
        m_step = limited(2.0 * m_step);
    } else {
        // From 100 (reading 1.0) to 110 (reading 1.5) the slope is 20 steps per unit. For a
        // desired 2.2 the step is 14 and the proposal 124, given a base step of at least 2.
        m_slope = (m_trial.setting - m_last.setting) / (m_trial.reading - m_last.reading);
        m_step = limited(secantStep(m_trial));
    }
    // One step further keeps the search from swinging between two settings.
    const double proposal = m_trial.setting + m_step;
    // At this point m_previousStep is the move that led to the trial, so an equal and opposite
    // step would undo it.
    const bool goesBack = proposal == m_last.setting || m_step == -m_previousStep;
    return goesBack ? proposal + Utils::sgn(m_step) : proposal;
}

// Counts the raw proposals, before keepInBracket pulls them back. The count is shared by both
// limits and survives a restart, so the fifth hit in total ends the search.
void OffsetSearch::countLimitHits(double proposal)
{
    if (proposal <= m_lowerLimit && ++m_limitHits > kToleratedLimitHits) {
        m_errorFlag = OFFSET_AT_MINIMUM;
    }
    if (proposal >= m_upperLimit && ++m_limitHits > kToleratedLimitHits) {
        m_errorFlag = OFFSET_AT_MAXIMUM;
    }
}

double OffsetSearch::keepInBracket(double proposal)
{
    const double lower = m_lower.setting;
    const double upper = m_upper.setting;
    if (Utils::checkLimits(proposal, lower, upper)) {
        return proposal;
    }
    // In a bracket from 10 to 20 with the trial at 18, a proposal of 25 leads to 15 and a step of
    // -3. While an end has not moved, the nearer end is used instead.
    double next = bothEndsMoved() ? bracketMiddle() : Utils::clip(proposal, lower, upper);
    m_step = next - m_trial.setting;
    // Staying put would only measure the same setting again, so it moves one step up, or down if
    // there is no room above.
    if (std::abs(m_step) < 1.0) {
        if (m_trial.setting + 1.0 <= upper) {
            m_step = 1.0;
        } else if (m_trial.setting - 1.0 >= lower) {
            m_step = -1.0;
        }
        next = m_trial.setting + m_step;
    }
    if (!Utils::checkLimits(next, lower, upper)) {
        m_errorFlag = OFFSET_BOUNDING_VIOLATION;
    }
    return next;
}

bool OffsetSearch::finish()
{
    logProgress(m_trial, 0.0);
    const bool withinTolerance = miss(m_trial) <= m_tolerance && std::isfinite(m_trial.setting);
    // A last guess that meets the tolerance is not reported, although its failure flag is still
    // stored and returned.
    if (!withinTolerance && m_errorFlag != OFFSET_NO_ERROR) {
        reportError();
    }
    storeOutcome();
    // Relies on OFFSET_NO_ERROR and OFFSET_BOUNDED being the lowest values of the flag.
    return withinTolerance || m_errorFlag <= OFFSET_BOUNDED;
}

void OffsetSearch::reportError() const
{
    logText(LOW, "Aborting Iteration\n");
    logText(LOW, "Iteration Name: %s\n", m_iteration.getIterationName());
    if (m_errorFlag == OFFSET_BOUNDED) {
        logText(MEDIUM, "%s\n", describe(m_errorFlag));
    } else {
        logError(kWhere, "%s\n", describe(m_errorFlag));
    }
}

void OffsetSearch::storeOutcome()
{
    // NaN needs its own test, because a comparison with it is false and would pick the trial.
    const Point& best = miss(m_last) < miss(m_trial) || std::isnan(m_trial.reading) ? m_last : m_trial;
    m_iteration.setSetting(best.setting * m_resolution);
    m_iteration.setMeas(best.reading);
    m_iteration.setSlope(m_slope * m_resolution);
    // Adds to the count of earlier runs, while passes() covers this run alone.
    m_iteration.setNumIterations(m_iteration.getNumIterations() + m_passes);
    m_iteration.setErrorFlag(m_errorFlag);
    if (m_logLevel == HIGH) {
        logText(HIGH, "%-20s%14.12g\n", "settting: ", m_iteration.getSetting());
        logText(HIGH, "%-20s%14.12g\n", "meas: ", m_iteration.getMeas());
        logText(HIGH, "%-20s%14.12g\n", "slope: ", m_iteration.getSlope());
    }
}

/// At least one step, and at most ten base steps, in the same direction. A step of 0 goes up.
double OffsetSearch::limited(double step) const
{
    const double sign = Utils::sgn(step);
    // For a step of -30 and a base step of 2, the bounds are -1 and -20, and the result is -20.
    return Utils::clip(step, sign, kLongestStepInBaseSteps * m_baseStep * sign);
}

void OffsetSearch::openBracket()
{
    // The missing readings mark both ends as unmeasured, so a restart forgets what the first
    // attempt had enclosed.
    m_lower = {m_lowerLimit, kNoReading};
    m_upper = {m_upperLimit, kNoReading};
}

void OffsetSearch::logHeader() const
{
    if (m_logLevel != OFF) {
        logText(HIGH, "\nIteration Name: %s\n\n", m_iteration.getIterationName());
        logText(HIGH, "%14s%15s%10s%10s%10s%10s%10s\n", "Meas", "DesMeas", "Tolernc", "Setting", "Delta", "LowerBnd",
                "UpperBnd");
    }
}

void OffsetSearch::logProgress(const Point& point, double step) const
{
    if (m_logLevel == HIGH) {
        Utils::minimizeOffsetUpdateProgress(point.reading, m_desired, m_tolerance, point.setting * m_resolution,
                                            step * m_resolution, m_lower.setting * m_resolution,
                                            m_upper.setting * m_resolution);
    }
}

} // namespace

// The flag can be OFFSET_BOUNDED although the result is true: the search then ended on the best
// grid setting it had, outside the tolerance.
bool CalTestUtils::minimizeOffset(MinimizeOffset_Iteration& iteration, int& passes, int& errorFlag)
{
    OffsetSearch search{iteration};
    const bool found = search.run();
    passes = search.passes();
    errorFlag = search.errorFlag();
    return found;
}

void CalTestUtils::minimizeOffsetUpdateProgress(double reading, double desired, double tolerance, double setting,
                                                double step, double lowerBound, double upperBound)
{
    logText(HIGH, "%14.12g %14.12g %9.7g %9.7g %9.7g %9.7g %9.7g\n", reading, desired, tolerance, setting, step,
            lowerBound, upperBound);
}
