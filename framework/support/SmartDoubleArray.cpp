#include "framework/support/SmartDoubleArray.h"

#include <cstring>

SmartDoubleArray::SmartDoubleArray(unsigned int n) : m_data(std::size_t{n} + 1)
{
    std::memcpy(&m_data.back(), VALID_BUF_VALUE, sizeof VALID_BUF_VALUE);
}

SmartDoubleArray::~SmartDoubleArray()
{
    checkValid();
}

bool SmartDoubleArray::checkValid() const
{
    const auto* guard = reinterpret_cast<const char*>(&m_data.back());
    const bool valid = std::memcmp(guard, VALID_BUF_VALUE, sizeof VALID_BUF_VALUE) == 0;
    if (!valid) {
        reportError();
    }
    return valid;
}
