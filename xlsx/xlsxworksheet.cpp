/*
 * Keeps cells in a map sorted by a combined row and column key, which serves both lookup by
 * position and visiting in row order. Each accepted write also widens the stored bounds, so
 * dimension() needs no scan.
 */
#include "xlsxworksheet.h"

#include <algorithm>

namespace QXlsx {

Worksheet::Worksheet(const QString &name)
    : AbstractSheet(name, ST_WorkSheet)
{
}

Worksheet::~Worksheet() = default;

qint64 Worksheet::key(int row, int column)
{
    // The row sits above the low 16 bits, so keys sort by row, then column. The largest column,
    // 16384, fits in those bits. B3 (row 3, column 2) gives 3 * 65536 + 2 = 196610.
    return (qint64(row) << 16) | column;
}

CellRange Worksheet::dimension() const
{
    if (m_cells.empty())
        return CellRange();
    return CellRange(m_firstRow, m_firstColumn, m_lastRow, m_lastColumn);
}

Cell *Worksheet::cellAt(int row, int column) const
{
    if (!CellReference(row, column).isValid())
        return nullptr;
    const auto it = m_cells.find(key(row, column));
    // Cell has no mutators: handing out a non-const pointer is the interface callers know.
    return it == m_cells.end() ? nullptr : const_cast<Cell *>(&it->second);
}

Cell *Worksheet::cellAt(const CellReference &cell) const
{
    return cellAt(cell.row(), cell.column());
}

bool Worksheet::write(int row, int column, const QVariant &value, const Format &format)
{
    if (!CellReference(row, column).isValid())
        return false;
    // Must run before the insert: while the map is empty the bounds are still 0, and min() would
    // keep that 0 as first row and column.
    if (m_cells.empty()) {
        m_firstRow = m_lastRow = row;
        m_firstColumn = m_lastColumn = column;
    } else {
        m_firstRow = std::min(m_firstRow, row);
        m_lastRow = std::max(m_lastRow, row);
        m_firstColumn = std::min(m_firstColumn, column);
        m_lastColumn = std::max(m_lastColumn, column);
    }
    // Writing to an occupied cell replaces both its value and its format.
    m_cells.insert_or_assign(key(row, column), Cell(value, format));
    return true;
}

int Worksheet::cellCount() const
{
    return int(m_cells.size());
}

void Worksheet::forEachCell(const std::function<void(int, int, const Cell &)> &visit) const
{
    // Undoes key(): 196610 >> 16 is row 3, and the low 16 bits give column 2.
    for (const auto &entry : m_cells)
        visit(int(entry.first >> 16), int(entry.first & 0xFFFF), entry.second);
}

} // namespace QXlsx
