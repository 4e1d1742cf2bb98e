#include "framework/support/SmartDouble2DArray.h"

SmartDouble2DArray::SmartDouble2DArray(unsigned int rows, unsigned int cols) : m_rows(rows), m_spareRow{cols}
{
    for (auto& row : m_rows) {
        row = std::make_unique<SmartDoubleArray>(cols);
    }
}

SmartDoubleArray& SmartDouble2DArray::operator[](unsigned int row)
{
    if (row >= getNumRows()) {
        reportError();
        return m_spareRow;
    }
    return *m_rows[row];
}
