#ifndef XLSXWORKSHEET_H
#define XLSXWORKSHEET_H

#include <functional>
#include <map>

#include "xlsxabstractsheet.h"
#include "xlsxcell.h"
#include "xlsxcellrange.h"
#include "xlsxcellreference.h"

namespace QXlsx {

// A sheet of cells, stored sparsely: only cells that hold a value exist.
class Worksheet : public AbstractSheet
{
public:
    explicit Worksheet(const QString &name);
    ~Worksheet() override;

    // The smallest range that holds every cell; invalid (no rows) for an empty sheet.
    CellRange dimension() const;
    // Null when the cell holds no value.
    Cell *cellAt(int row, int column) const;
    Cell *cellAt(const CellReference &cell) const;

    // Stores a value already in cell form (double, QString or bool); false outside the sheet.
    bool write(int row, int column, const QVariant &value, const Format &format);
    int cellCount() const;
    // Row by row, left to right.
    void forEachCell(const std::function<void(int row, int column, const Cell &cell)> &visit) const;

private:
    static qint64 key(int row, int column);

    std::map<qint64, Cell> m_cells;
    int m_firstRow = 0;
    int m_firstColumn = 0;
    int m_lastRow = 0;
    int m_lastColumn = 0;
};

} // namespace QXlsx

#endif // XLSXWORKSHEET_H
