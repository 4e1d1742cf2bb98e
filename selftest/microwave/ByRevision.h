#pragma once

#include "framework/utils/CalTestUtils.h"

/// A table entry that may differ between the microwave board of revision 0 and all others.
template <class Value>
class ByRevision {
public:
    constexpr ByRevision(Value everyBoard) : ByRevision{everyBoard, everyBoard} {}
    constexpr ByRevision(Value revisionZero, Value others) : m_revisionZero{revisionZero}, m_others{others} {}

    /// Asks the host only when the answer matters.
    Value get() const
    {
        return m_revisionZero != m_others && CalTestUtils::getOfRev("MW") == 0 ? m_revisionZero : m_others;
    }

private:
    Value m_revisionZero;
    Value m_others;
};
