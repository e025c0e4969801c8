/*
 * Pairs a value with its format; changing either means replacing the cell.
 */
#include "xlsxcell.h"

namespace QXlsx {

Cell::Cell(const QVariant &value, const Format &format)
    : m_value(value), m_format(format)
{
}

} // namespace QXlsx
