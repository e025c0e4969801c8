/*
 * Owns the sheets in order and tracks the current one by index. That index is -1 until the first
 * sheet arrives and then stays within the list, since no method removes sheets. Sheets enter by
 * two paths: addSheet() checks the name and switches to the new sheet, while appendSheet() takes
 * one unchecked and leaves an existing choice alone.
 */
#include "xlsxworkbook.h"

#include "io/xlsxlogging.h"
#include "xlsxworksheet.h"

namespace QXlsx {

Workbook::Workbook() = default;

Workbook::~Workbook() = default;

bool Workbook::isValidSheetName(const QString &name)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    // size() counts UTF-16 units, so a character stored as a surrogate pair uses two of the 31.
    if (name.isEmpty() || name.size() > 31)
        return false;
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return false;
    for (const QChar c : name) {
        if (forbidden.contains(c))
            return false;
    }
    return true;
}

bool Workbook::nameInUse(const QString &name) const
{
    for (const auto &s : m_sheets) {
        if (s->sheetName().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

AbstractSheet *Workbook::addSheet(const QString &name, AbstractSheet::SheetType type)
{
    if (type != AbstractSheet::ST_WorkSheet) {
        qCWarning(lcXlsx) << "only worksheets can be added, not sheet type" << type;
        return nullptr;
    }
    QString sheetName = name;
    if (sheetName.isEmpty()) {
        int n = 1;
        do {
            // With "Sheet1" and "sheet2" present the loop stops at "Sheet3", as nameInUse()
            // ignores case.
            sheetName = QStringLiteral("Sheet%1").arg(n++);
        } while (nameInUse(sheetName));
    }
    if (!isValidSheetName(sheetName) || nameInUse(sheetName)) {
        qCWarning(lcXlsx) << "sheet name refused:" << sheetName;
        return nullptr;
    }
    m_sheets.push_back(std::make_unique<Worksheet>(sheetName));
    m_active = int(m_sheets.size()) - 1;
    return m_sheets.back().get();
}

int Workbook::sheetCount() const
{
    return int(m_sheets.size());
}

AbstractSheet *Workbook::sheet(int index) const
{
    // This also covers m_active at -1, which is how activeSheet() gives null for an empty
    // workbook.
    if (index < 0 || index >= sheetCount())
        return nullptr;
    return m_sheets[size_t(index)].get();
}

AbstractSheet *Workbook::activeSheet() const
{
    return sheet(m_active);
}

bool Workbook::setActiveSheet(int index)
{
    if (index < 0 || index >= sheetCount())
        return false;
    m_active = index;
    return true;
}

int Workbook::indexOfSheet(const QString &name) const
{
    for (int i = 0; i < sheetCount(); ++i) {
        if (m_sheets[size_t(i)]->sheetName() == name)
            return i;
    }
    return -1;
}

void Workbook::appendSheet(std::unique_ptr<AbstractSheet> sheet)
{
    // The pointer must not be null: nameInUse() and indexOfSheet() dereference entries without a
    // check.
    m_sheets.push_back(std::move(sheet));
    if (m_active < 0)
        m_active = 0;
}

} // namespace QXlsx
