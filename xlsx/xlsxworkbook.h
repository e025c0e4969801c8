#ifndef XLSXWORKBOOK_H
#define XLSXWORKBOOK_H

#include <memory>
#include <vector>

#include <QString>

#include "xlsxabstractsheet.h"

namespace QXlsx {

// The sheets of a document, in order, and which of them is current.
class Workbook
{
public:
    Workbook();
    ~Workbook();

    // Appends a worksheet and makes it current. An empty name becomes the first free "SheetN".
    // Null for a name Excel refuses (more than 31 characters, one of []:*?/\, a leading or
    // trailing apostrophe), a name already used (case-insensitive) or another sheet type.
    AbstractSheet *addSheet(const QString &name = QString(),
                            AbstractSheet::SheetType type = AbstractSheet::ST_WorkSheet);
    int sheetCount() const;
    // Null outside 0..sheetCount()-1.
    AbstractSheet *sheet(int index) const;

    // The sheet that writes go to: null while the workbook has no sheet.
    AbstractSheet *activeSheet() const;
    bool setActiveSheet(int index);
    // -1 when no sheet has exactly this name.
    int indexOfSheet(const QString &name) const;

    // Takes a sheet read from a file as it stands; the first one becomes current.
    void appendSheet(std::unique_ptr<AbstractSheet> sheet);

    static bool isValidSheetName(const QString &name);

private:
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    bool nameInUse(const QString &name) const;

    std::vector<std::unique_ptr<AbstractSheet>> m_sheets;
    int m_active = -1;
};

} // namespace QXlsx

#endif // XLSXWORKBOOK_H
