#ifndef XLSXABSTRACTSHEET_H
#define XLSXABSTRACTSHEET_H

#include <QString>

namespace QXlsx {

// A sheet of a workbook. Only worksheets hold cells; a chart, dialog or macro sheet read from
// a file keeps its name and type so that the workbook's sheet order stays as in the file.
class AbstractSheet
{
public:
    enum SheetType { ST_WorkSheet, ST_ChartSheet, ST_DialogSheet, ST_MacroSheet };

    AbstractSheet(const QString &name, SheetType type);
    virtual ~AbstractSheet();

    QString sheetName() const { return m_name; }
    SheetType sheetType() const { return m_type; }

private:
    AbstractSheet(const AbstractSheet &) = delete;
    AbstractSheet &operator=(const AbstractSheet &) = delete;

    QString m_name;
    SheetType m_type;
};

} // namespace QXlsx

#endif // XLSXABSTRACTSHEET_H
