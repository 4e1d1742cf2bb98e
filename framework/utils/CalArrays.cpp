#include "framework/support/Latches.h"
#include "framework/support/ScopeGuard.h"
#include "framework/utils/CalTestUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr const char* kRead = "CalTestUtils::readCalArray";
constexpr const char* kWrite = "CalTestUtils::writeCalArray";

constexpr std::size_t kMostRead = 2000;
constexpr std::size_t kMostDoublesWritten = 6000;
constexpr std::size_t kMostFloatsWritten = 2000;
constexpr std::size_t kMostRewritten = 2000;

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

/// A host array, open while this object lives.
class OpenArray : ScopeGuard {
public:
    explicit OpenArray(const char* name) : m_open{m_fi.openCalArray(name, &m_handle)} {}

    ~OpenArray()
    {
        if (m_open) {
            m_fi.closeCalArray(&m_handle);
        }
    }

    bool isOpen() const { return m_open; }

    int length()
    {
        int count = 0;
        m_fi.getCalArrayLength(m_handle, &count);
        return std::max(count, 0);
    }

    /// Not-a-number when the host hands nothing back.
    double read(int index)
    {
        double value = kNoValue;
        m_fi.readCalArrayValue(m_handle, index, &value);
        return value;
    }

    void write(int index, double value) { m_fi.writeCalArrayValue(m_handle, index, &value); }
    bool resize(int count) { return m_fi.resizeCalArray(m_handle, count); }

private:
    FirmwareInterface& m_fi = *CalTestUtils::getFirmwareInterface();
    int m_handle = 0;
    bool m_open;
};

bool readElements(const char* name, std::span<double> buffer, int& count)
{
    OpenArray array{name};
    if (!array.isOpen()) {
        logError(kRead, "Cannot open calibration array: %s\n", name);
        return false;
    }
    const int length = array.length();
    if (length > std::ssize(buffer)) {
        logError(kRead, "Too many elements reading calibration array: %s\n", name);
        return false;
    }
    for (count = 0; count < length; ++count) {
        buffer[count] = array.read(count);
    }
    return true;
}

bool fitLength(OpenArray& array, const char* name, int count, bool resize)
{
    if (array.length() == count) {
        return true;
    }
    if (!resize) {
        logError(kWrite, "Incorrect number of elements for calibration array: %s\n", name);
        return false;
    }
    logText(HIGH, "Resizing cal array: %s\n", name);
    if (!array.resize(count)) {
        logError(kWrite, "Cannot resize calibration array: %s\n", name);
        return false;
    }
    return true;
}

template <class Number>
bool writeElements(const char* name, std::span<const Number> values, bool resize)
{
    OpenArray array{name};
    if (!array.isOpen()) {
        logError(kWrite, "Error occured trying to open calibration array: %s\n", name);
        return false;
    }
    const int count = static_cast<int>(values.size());
    if (!fitLength(array, name, count, resize)) {
        return false;
    }
    logText(HIGH, "Writing the calibration array to RAM: %s\n", name);
    for (int i = 0; i < count; ++i) {
        array.write(i, values[i]);
    }
    return true;
}

template <class Number>
bool writeChecked(const char* name, std::span<const Number> values, std::size_t most, bool resize)
{
    logText(HIGH, "\n");
    CalTestUtils::checkInstErrors(); // so that an earlier error is not blamed on this write
    if (values.size() > most) {
        logError(kWrite, "Too many elements writing cal array: %s\n", name);
        return false;
    }
    const bool finite = std::all_of(values.begin(), values.end(), [](Number value) { return std::isfinite(value); });
    if (finite && !writeElements(name, values, resize)) {
        return false;
    }
    if (!finite || CalTestUtils::checkInstErrors()) {
        logError(kWrite, "Cannot write calibration array: %s\n", name);
        return false;
    }
    return true;
}

/// The value at `x` of the curve through the new points, which is held level beyond its ends.
double rewrittenValue(double x, std::span<const double> values, std::span<const double> index, double upperLimit,
                      bool interpolate)
{
    const std::size_t above = std::lower_bound(index.begin(), index.end(), x) - index.begin();
    if (above == 0) {
        return values[0];
    }
    const std::size_t below = above - 1;
    if (above == index.size() || !interpolate || index[above] > upperLimit) {
        return values[below];
    }
    return CalTestUtils::pround(
        CalTestUtils::linearInterpolate(x, index[below], values[below], index[above], values[above]), 0);
}

} // namespace

bool CalTestUtils::readCalArray(const char* name, std::span<double> buffer, int& count)
{
    count = 0;
    checkInstErrors(); // so that an earlier error is not blamed on this read
    if (buffer.size() > kMostRead) {
        logError(kRead, "Too many elements reading calibration array: %s\n", name);
        return false;
    }
    if (!readElements(name, buffer, count)) {
        return false;
    }
    if (checkInstErrors()) {
        logError(kRead, "Cannot read calibration array: %s\n", name);
        return false;
    }
    return true;
}

bool CalTestUtils::writeCalArray(const char* name, std::span<const double> values, bool resize)
{
    return writeChecked(name, values, kMostDoublesWritten, resize);
}

bool CalTestUtils::writeCalArray(const char* name, std::span<const float> values, bool resize)
{
    return writeChecked(name, values, kMostFloatsWritten, resize);
}

bool CalTestUtils::initAndWriteCalArray(const char* name, std::span<double> values, double value, bool resize)
{
    initArray(values, value);
    return writeCalArray(name, values, resize);
}

int CalTestUtils::getCalArraySize(const char* name)
{
    OpenArray array{name};
    if (!array.isOpen()) {
        logError("CalTestUtils::getCalArraySize", "Cannot open calibration array%s\n", name);
        return 0;
    }
    return array.length();
}

double CalTestUtils::getCalArrayElementUsingIndex(double x, std::span<const double> values,
                                                  std::span<const double> index, bool interpolate)
{
    if (index.empty() || values.size() < index.size() || std::isnan(x)) {
        return kNoValue;
    }
    const std::size_t i = findIndexLowerBound(index, x);
    if (i + 1 >= index.size()) {
        return values[index.size() - 1];
    }
    return interpolate ? linearInterpolate(x, index[i], values[i], index[i + 1], values[i + 1]) : values[i];
}

bool CalTestUtils::writeCalArrayUsingIndex(const char* name, std::span<double> current,
                                           std::span<const double> newValues, std::span<const double> newIndex,
                                           std::span<const double> arrayIndex, double lowerLimit, double upperLimit,
                                           bool interpolate)
{
    constexpr const char* kWhere = "CalTestUtils::writeCalArrayUsingIndex";
    if (current.size() > kMostRewritten) {
        logError(kWhere, "Too many elements writing cal array: %s\n", name);
        return false;
    }
    if (newIndex.empty() || newValues.size() != newIndex.size() || current.size() != arrayIndex.size()) {
        logError(kWhere, "Incorrect number of elements for calibration array: %s\n", name);
        return false;
    }
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (checkLimits(arrayIndex[i], lowerLimit, upperLimit)) {
            current[i] = rewrittenValue(arrayIndex[i], newValues, newIndex, upperLimit, interpolate);
        }
    }
    return writeCalArray(name, current, false);
}

void CalTestUtils::convertFreqArrayToHz(std::span<double> values)
{
    for (double& value : values) {
        value *= 1000.0;
    }
}

double CalTestUtils::getMIDVernier(double frequencyHz)
{
    const double ghz = frequencyHz / 1e9;
    const double level = ghz < 3.0 ? -3.0 - 1.75 * maxValue(ghz - 0.15, 0.0) : -10.0 - 2.5 * (ghz - 3.0);
    return pround(level, -3);
}

void CalTestUtils::setTCdac(int element, int attenStep)
{
    ArrayName name{"RF: ATTEN BYPASS TC"};
    if (attenStep >= 0) {
        getAttenCalArrayName(attenStep, name);
        name.append("%s", attenStep == 0 ? " ANALOG TC" : " TC");
    }
    OpenArray array{name.c_str()};
    const double code = array.isOpen() ? array.read(element) : kNoValue;
    if (std::isfinite(code)) {
        m_fi->setLatch(rf::ALC_TC_ADJ_DAC, toInt(code));
    }
}

const char* CalTestUtils::getAttenCalArrayName(int attenStep, ArrayName& name)
{
    if (attenStep == -1) {
        name = ArrayName::copyOf(isRf() ? "RF: ATTEN BYPASS" : "MW: ATTEN 0DB");
    } else {
        name = ArrayName{isRf() ? "RF: ATTEN %dDB" : "MW: ATTEN %dDB", 5 * attenStep};
    }
    return name.c_str();
}

const char* CalTestUtils::getCalArrayName(ArrayName& name)
{
    name = ArrayName{"%s%s", isMw() ? "MW: " : "RF: ", name.c_str()};
    return name.c_str();
}
