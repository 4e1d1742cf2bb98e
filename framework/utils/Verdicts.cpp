#include "framework/utils/CalTestUtils.h"

namespace {

struct Limits {
    double lower = 0.0;
    double upper = 0.0;

    bool admit(double datum) const { return CalTestUtils::checkLimits(datum, lower, upper); }
};

std::optional<Limits> findLimits(int number, int index)
{
    Limits limits;
    if (!CalTestUtils::getFirmwareInterface()->getTestLimits(number, index, &limits.lower, &limits.upper)) {
        return std::nullopt;
    }
    return limits;
}

std::optional<Limits> findScaledLimits(int number, int index, double scale)
{
    const auto row = findLimits(number, index);
    if (!row) {
        return std::nullopt;
    }
    const auto [nominal, delta] = *row;
    return Limits{nominal - delta * scale, nominal + delta * scale};
}

using Field = Text<20>;

/// The number and a blank, giving up digits until it fits its column.
Field fitNumber(double value, int columnWidth)
{
    for (int precision = 6;; --precision) {
        const Field field{"%-*.*g ", columnWidth - 1, precision, value};
        if (static_cast<int>(field.length()) <= columnWidth || precision == 1) {
            return field;
        }
    }
}

Field datumField(double datum)
{
    return fitNumber(datum, 12);
}

Field limitField(double limit)
{
    return fitNumber(limit, 10);
}

bool flagsAskForPause(bool passed)
{
    const DiagnosticFlagsEnum debug = CalTestUtils::getFlagEnum(flag::InteractiveDebug);
    const DiagnosticFlagsEnum stop = CalTestUtils::getFlagEnum(flag::StopOnFail);
    return debug > LOW || stop > ON || (stop == ON && !passed);
}

/// A record without limits pauses like a failed one.
void pauseForFlag(const CalTestParameters& params, double datum, const std::optional<Limits>& limits, const char* name,
                  bool& repeatCond, bool& repeatTest, bool& abort)
{
    repeatCond = repeatTest = abort = false;
    const bool passed = limits && limits->admit(datum);
    if (!flagsAskForPause(passed)) {
        return;
    }

    Text<400> text{"Test is paused...\n"
                   "-------------------------------------\n"
                   "%d  %s\n"
                   "%s\n"
                   "-------------------------------------\n"
                   "Datum: ",
                   params.getNumber(), params.getName(), name};
    text.append("%s\n", datumField(datum).c_str());
    if (limits) {
        text.append("Lower Limit: %s\n", limitField(limits->lower).c_str());
        text.append("Upper Limit: %s\n", limitField(limits->upper).c_str());
        text.append(passed ? "Test Status:  PASS\n" : "Test Status:  FAIL\n");
    } else {
        text.append("Test limits do not exist!!!\n");
    }

    const int button =
        CalTestUtils::promptUser(text.c_str(), "Cont", "Repeat Cond", "Repeat Test", "Abort", nullptr, 1);
    repeatCond = button == 2;
    repeatTest = button == 3;
    abort = button == 4;
    if (abort) {
        CalTestUtils::setAbortStatus();
    }
}

} // namespace

const char* CalTestUtils::generateRecordString(double datum, double lower, double upper, const char* name,
                                               RecordLine& out)
{
    out = RecordLine{"%-29.29s ", name};
    out.append("%s%s%s", datumField(datum).c_str(), limitField(lower).c_str(), limitField(upper).c_str());
    out.append("%s", checkLimits(datum, lower, upper) ? "    " : " ** ");
    return out.c_str();
}

bool CalTestUtils::testCompare(double datum, double lower, double upper, const char* name)
{
    RecordLine line;
    logText(LOW, "%s\n", generateRecordString(datum, lower, upper, name, line));
    return checkLimits(datum, lower, upper);
}

bool CalTestUtils::testCompare(int number, int index, double datum, const char* name)
{
    const auto limits = findLimits(number, index);
    return limits && testCompare(datum, limits->lower, limits->upper, name);
}

bool CalTestUtils::testCompare_deltaScale(int number, int index, double datum, const char* name, double scale)
{
    const auto limits = findScaledLimits(number, index, scale);
    return limits && testCompare(datum, limits->lower, limits->upper, name);
}

bool CalTestUtils::testRecord(double datum, double lower, double upper, const char* name)
{
    RecordLine line;
    m_fi->writeResultText(generateRecordString(datum, lower, upper, name, line));
    return checkLimits(datum, lower, upper);
}

bool CalTestUtils::testRecord(int number, int index, double datum, const char* name)
{
    const auto limits = findLimits(number, index);
    if (limits) {
        m_fi->recordTestResult(name, datum, limits->lower, limits->upper);
    } else {
        logText(MEDIUM, "Test limits not found: %s: %f.\n", name, datum);
    }
    return limits.has_value();
}

bool CalTestUtils::testRecord_deltaScale(int number, int index, double datum, const char* name, double scale)
{
    const auto limits = findScaledLimits(number, index, scale);
    if (limits) {
        m_fi->recordTestResult(name, datum, limits->lower, limits->upper);
    }
    return limits.has_value();
}

void CalTestUtils::testPauseForFlag(const CalTestParameters& params, double datum, double lower, double upper,
                                    const char* name, bool& repeatCond, bool& repeatTest, bool& abort)
{
    pauseForFlag(params, datum, Limits{lower, upper}, name, repeatCond, repeatTest, abort);
}

void CalTestUtils::testPauseForFlag(const CalTestParameters& params, int index, double datum, const char* name,
                                    bool& repeatCond, bool& repeatTest, bool& abort)
{
    pauseForFlag(params, datum, findLimits(params.getNumber(), index), name, repeatCond, repeatTest, abort);
}

void CalTestUtils::testPauseForFlag_deltaScale(const CalTestParameters& params, int index, double datum,
                                               const char* name, double scale, bool& repeatCond, bool& repeatTest,
                                               bool& abort)
{
    const auto limits = findScaledLimits(params.getNumber(), index, scale);
    pauseForFlag(params, datum, limits, name, repeatCond, repeatTest, abort);
}
