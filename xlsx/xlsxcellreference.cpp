/*
 * Turns cell text into row and column numbers in one left-to-right pass, and checks positions
 * against the sheet limits.
 */
#include "xlsxcellreference.h"

namespace QXlsx {

CellReference::CellReference(int row, int column)
    : m_row(row), m_column(column)
{
}

CellReference::CellReference(const QString &cell)
{
    int i = 0;
    const int n = cell.size();
    if (i < n && cell.at(i) == QLatin1Char('$'))
        ++i;
    int column = 0;
    int letters = 0;
    // The caps of four letters and eight digits keep both numbers far from int overflow; a longer
    // run leaves text over and is rejected below.
    for (; i < n && letters < 4; ++i, ++letters) {
        const QChar c = cell.at(i).toUpper();
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        // Base 26 without a zero digit: "AB" gives 1, then 1 * 26 + 2 = 28.
        column = column * 26 + (c.unicode() - 'A' + 1);
    }
    if (i < n && cell.at(i) == QLatin1Char('$'))
        ++i;
    int row = 0;
    int digits = 0;
    for (; i < n && digits < 8; ++i, ++digits) {
        const QChar c = cell.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        row = row * 10 + (c.unicode() - '0');
    }
    // Returning here keeps row and column at 0, which isValid() refuses.
    if (i != n || letters == 0 || digits == 0)
        return;
    m_row = row;
    m_column = column;
}

bool CellReference::isValid() const
{
    return m_row >= 1 && m_row <= kMaxRow && m_column >= 1 && m_column <= kMaxColumn;
}

} // namespace QXlsx
