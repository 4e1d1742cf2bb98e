#include "framework/support/CalArray.h"

#include "framework/utils/CalTestUtils.h"

#include <algorithm>
#include <cmath>

CalArrayBase::CalArrayBase(const char* name, std::span<double> storage) : m_name{"%s", name}, m_storage{storage} {}

bool CalArrayBase::readAtLeast(int length)
{
    return readBetween(length, capacity());
}

bool CalArrayBase::readExactly(int length)
{
    return readBetween(length, length);
}

bool CalArrayBase::readForRepair(const CalArrayBase& index)
{
    return readBetween(index.size(), capacity(), Values::Any);
}

bool CalArrayBase::readFrequencies(int shortest)
{
    m_inHz = readAtLeast(shortest);
    CalTestUtils::convertFreqArrayToHz(values());
    return m_inHz;
}

bool CalArrayBase::readBetween(int shortest, int longest, Values admitted)
{
    const bool ok = CalTestUtils::readCalArray(name(), m_storage, m_size) && isUsable(shortest, longest, admitted);
    if (!ok) {
        m_size = 0;
    }
    m_inHz = false;
    CalTestUtils::initArray(m_storage.subspan(m_size), 0.0);
    return ok;
}

bool CalArrayBase::isUsable(int shortest, int longest, Values admitted) const
{
    constexpr const char* kWhere = "CalArray::read";
    if (empty()) {
        logError(kWhere, "Calibration array is empty: %s\n", name());
        return false;
    }
    if (m_size < shortest || m_size > longest) {
        logError(kWhere, "Calibration array has %d elements where %d are needed: %s\n", m_size,
                 m_size < shortest ? shortest : longest, name());
        return false;
    }
    if (admitted == Values::Finite &&
        !std::all_of(values().begin(), values().end(), [](double value) { return std::isfinite(value); })) {
        logError(kWhere, "Calibration array holds a value that is not finite: %s\n", name());
        return false;
    }
    return true;
}

bool CalArrayBase::write(Resize resize) const
{
    if (empty() || m_inHz) {
        logError("CalArray::write", "Cannot write calibration array: %s\n", name());
        return false;
    }
    return CalTestUtils::writeCalArray(name(), values(), resize == Resize::Yes);
}

bool CalArrayBase::setSize(int length)
{
    if (length < 0 || length > capacity()) {
        logError("CalArray::setSize", "No room for %d elements in calibration array: %s\n", length, name());
        return false;
    }
    m_size = length;
    return true;
}

bool CalArrayBase::append(double value)
{
    if (!setSize(m_size + 1)) {
        return false;
    }
    values().back() = value;
    return true;
}
