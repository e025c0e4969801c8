#ifndef XLSXCELLREFERENCE_H
#define XLSXCELLREFERENCE_H

#include <QString>

namespace QXlsx {

// A cell position, 1-based: row 1..1048576, column 1..16384 ("A".."XFD").
class CellReference
{
public:
    static constexpr int kMaxRow = 1048576;
    static constexpr int kMaxColumn = 16384;

    CellReference() = default;
    CellReference(int row, int column);
    // "B3", also with absolute markers ("$B$3"); any other text gives an invalid reference.
    explicit CellReference(const QString &cell);

    int row() const { return m_row; }
    int column() const { return m_column; }
    bool isValid() const;

private:
    int m_row = 0;
    int m_column = 0;
};

} // namespace QXlsx

#endif // XLSXCELLREFERENCE_H
