#ifndef XLSXWORKBOOKREADER_H
#define XLSXWORKBOOKREADER_H

#include <memory>
#include <vector>

#include <QString>

#include "xlsxabstractsheet.h"

namespace QXlsx {

class Relationships;
class SharedStrings;
class Workbook;
class ZipPackage;

// Reads an .xlsx file: the package relationships lead to the workbook part, its
// relationships to the sheet parts and the shared strings. Any fault leaves the workbook
// without sheets. At most kMaxCells cells and kMaxSheets sheets are taken; isCapped() tells
// that a file held more. What it takes obeys the rules of writing (sheet names, texts), so a
// workbook read can be saved again unchanged.
class WorkbookReader
{
public:
    static constexpr int kMaxCells = 1000000;
    static constexpr int kMaxSheets = 1024;

    explicit WorkbookReader(const QString &fileName);
    ~WorkbookReader();

    bool read(Workbook *book);
    QString errorString() const { return m_error; }
    bool isCapped() const { return m_capped; }

private:
    struct SheetEntry {
        QString name;
        AbstractSheet::SheetType type;
        QString partName;
    };

    WorkbookReader(const WorkbookReader &) = delete;
    WorkbookReader &operator=(const WorkbookReader &) = delete;

    bool fail(const QString &reason);
    bool readXmlPart(ZipPackage &zip, const QString &partName, QByteArray *xml);
    bool readRelationships(ZipPackage &zip, const QString &partName, Relationships *rels);
    bool findWorkbookPart(ZipPackage &zip, QString *partName);
    bool readSheetList(ZipPackage &zip, const QString &workbookPart, const Relationships &rels,
                       std::vector<SheetEntry> *entries);
    bool readSharedStrings(ZipPackage &zip, const Relationships &rels, SharedStrings *strings);
    bool readSheets(ZipPackage &zip, const std::vector<SheetEntry> &entries,
                    const SharedStrings &strings,
                    std::vector<std::unique_ptr<AbstractSheet>> *sheets);

    QString m_fileName;
    QString m_error;
    bool m_capped = false;
};

} // namespace QXlsx

#endif // XLSXWORKBOOKREADER_H
