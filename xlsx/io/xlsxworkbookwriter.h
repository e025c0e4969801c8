#ifndef XLSXWORKBOOKWRITER_H
#define XLSXWORKBOOKWRITER_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

struct lxw_workbook;
struct lxw_format;
struct lxw_worksheet;

namespace QXlsx {

class Cell;
class Format;
class Workbook;
class Worksheet;

// Writes a workbook through libxlsxwriter: first into a scratch folder, then the finished
// file replaces the target in one step, so a failure never leaves a partial file.
// One writer per save.
class WorkbookWriter
{
public:
    WorkbookWriter();
    ~WorkbookWriter();

    bool write(const Workbook &book, const QString &fileName);

private:
    WorkbookWriter(const WorkbookWriter &) = delete;
    WorkbookWriter &operator=(const WorkbookWriter &) = delete;

    // libxlsxwriter's part: the workbook into file, its own scratch files into folder.
    bool writeScratch(const Workbook &book, const QString &folder, const QString &file);
    bool writeSheets(const Workbook &book);
    bool writeSheet(const Worksheet &sheet);
    bool writeCell(lxw_worksheet *target, int row, int column, const Cell &cell);
    lxw_format *formatFor(const Format &format);
    const char *keep(const QByteArray &bytes);

    lxw_workbook *m_book = nullptr;
    QHash<QString, lxw_format *> m_formats;
    // libxlsxwriter takes C strings; they stay alive until the workbook is closed.
    QList<QByteArray> m_strings;
};

} // namespace QXlsx

#endif // XLSXWORKBOOKWRITER_H
