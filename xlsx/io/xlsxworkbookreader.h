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
namespace Xml {
struct Shape;
}

// Reads an .xlsx file: the package relationships lead to the workbook part, its
// relationships to the sheet parts and the shared strings. Any fault leaves the workbook
// without sheets, and so does a file past the reader's limits (those of ZipPackage and those
// below), which is refused before the part past a limit is parsed (the text limit: after it);
// the error names the limit. What it takes obeys the rules of writing (sheet names, texts), so
// a workbook read can be saved again unchanged.
class WorkbookReader
{
public:
    // The panel's workbooks have one sheet each; 256 sheets of 1,562 cells are read in about
    // 1 s and 55 MB (release build, as below).
    static constexpr int kMaxSheets = 256;
    // Cells of all sheets together, counted as the <c> elements of the sheet parts, and the
    // most entries of the shared string table. The largest real workbooks are the alarm list
    // (about 40,000 cells) and a configuration export of 10^5 rows (300,003 cells). 400,000
    // cells are read in 1 to 2 s and 60 MB, 100 MB when each is a shared string of its own.
    static constexpr int kMaxCells = 400000;
    // Characters of text in all: the shared string table and the texts of cells that do not
    // share one (inline texts). The alarm list of 40,000 cells holds about 1.2 million, a
    // configuration of 10^5 rows with a text of its own in each about 3.5 million.
    static constexpr qint64 kMaxTextCharacters = 8000000;

    explicit WorkbookReader(const QString &fileName);
    ~WorkbookReader();

    bool read(Workbook *book);
    QString errorString() const { return m_error; }

private:
    struct SheetEntry {
        QString name;
        AbstractSheet::SheetType type;
        QString partName;
    };

    WorkbookReader(const WorkbookReader &) = delete;
    WorkbookReader &operator=(const WorkbookReader &) = delete;

    bool fail(const QString &reason);
    bool failTextLimit(const QString &partName);
    bool readXmlPart(ZipPackage &zip, const QString &partName, QByteArray *xml, Xml::Shape *shape = nullptr);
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
};

} // namespace QXlsx

#endif // XLSXWORKBOOKREADER_H
