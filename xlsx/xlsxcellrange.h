#ifndef XLSXCELLRANGE_H
#define XLSXCELLRANGE_H

namespace QXlsx {

// A rectangle of cells, 1-based and inclusive; the default range is empty and invalid.
class CellRange
{
public:
    CellRange() = default;
    CellRange(int firstRow, int firstColumn, int lastRow, int lastColumn);

    int firstRow() const { return m_firstRow; }
    int firstColumn() const { return m_firstColumn; }
    int lastRow() const { return m_lastRow; }
    int lastColumn() const { return m_lastColumn; }
    int rowCount() const;
    int columnCount() const;
    bool isValid() const;

private:
    int m_firstRow = -1;
    int m_firstColumn = -1;
    int m_lastRow = -2;
    int m_lastColumn = -2;
};

} // namespace QXlsx

#endif // XLSXCELLRANGE_H
