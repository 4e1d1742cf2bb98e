#pragma once

#include "framework/support/SmartDoubleArray.h"

#include <memory>
#include <vector>

/// A table whose rows are guarded arrays.
class SmartDouble2DArray {
public:
    SmartDouble2DArray(unsigned int rows, unsigned int cols);

    /// Past the last row it gives a spare one, so that the slip damages nothing.
    SmartDoubleArray& operator[](unsigned int row);

    unsigned int getNumRows() const { return static_cast<unsigned int>(m_rows.size()); }
    unsigned int getNumCols() const { return m_spareRow.getCount(); }

    /// A place for a breakpoint.
    void reportError() const {}

private:
    std::vector<std::unique_ptr<SmartDoubleArray>> m_rows;
    SmartDoubleArray m_spareRow;
};
