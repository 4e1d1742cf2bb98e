/*
 * Saves latch values on construction and writes them back on destruction unless dismissed;
 * LatchList's capacity check keeps the array large enough.
 */
#include "selftest/pattern/SavedState.h"

#include "framework/utils/CalTestUtils.h"

SavedLatches::SavedLatches(LatchList latchList) : m_latchList{latchList}
{
    CalTestUtils::saveLatches(m_latchList.names(), m_latchValues.data());
}

SavedLatches::~SavedLatches()
{
    if (!m_dismissed) {
        CalTestUtils::recallLatches(m_latchList.names(), m_latchValues.data());
    }
}
