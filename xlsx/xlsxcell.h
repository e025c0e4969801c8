#ifndef XLSXCELL_H
#define XLSXCELL_H

#include <QVariant>

#include "xlsxformat.h"

namespace QXlsx {

// One cell that holds a value: a double for numbers, a QString for texts, a bool for booleans.
class Cell
{
public:
    Cell(const QVariant &value, const Format &format);

    QVariant value() const { return m_value; }
    Format format() const { return m_format; }

private:
    QVariant m_value;
    Format m_format;
};

} // namespace QXlsx

#endif // XLSXCELL_H
