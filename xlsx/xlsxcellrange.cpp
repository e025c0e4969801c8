/*
 * Computes the size of an inclusive rectangle, so rows 2 to 4 count as 3; both counts fall back to
 * 0 unless all four bounds form a valid range.
 */
#include "xlsxcellrange.h"

namespace QXlsx {

CellRange::CellRange(int firstRow, int firstColumn, int lastRow, int lastColumn)
    : m_firstRow(firstRow), m_firstColumn(firstColumn), m_lastRow(lastRow), m_lastColumn(lastColumn)
{
}

int CellRange::rowCount() const
{
    return isValid() ? m_lastRow - m_firstRow + 1 : 0;
}

int CellRange::columnCount() const
{
    return isValid() ? m_lastColumn - m_firstColumn + 1 : 0;
}

bool CellRange::isValid() const
{
    return m_firstRow >= 1 && m_firstColumn >= 1 && m_lastRow >= m_firstRow
        && m_lastColumn >= m_firstColumn;
}

} // namespace QXlsx
