#ifndef XLSXDOCUMENT_H
#define XLSXDOCUMENT_H

#include <memory>

#include <QObject>
#include <QString>
#include <QVariant>

#include "xlsxcellreference.h"
#include "xlsxformat.h"
#include "xlsxworkbook.h"

namespace QXlsx {

class Worksheet;

// An .xlsx workbook in memory: new, or read from a file. A file that cannot be read, or one
// past the reader's limits, gives a document without sheets, with the reason logged.
class Document : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(Document)

public:
    explicit Document(QObject *parent = nullptr);
    explicit Document(const QString &xlsxName, QObject *parent = nullptr);
    ~Document() override;

    // Writes into the current sheet; a document without sheets first gets "Sheet1".
    // Numbers are stored as numbers, booleans as booleans and everything else as text,
    // never as a formula or a link. False, storing nothing, for a cell outside the sheet, no
    // value, an empty text (a workbook has no empty text cell: it stays blank), a text Excel
    // cannot hold (over 32767 characters as written, a NUL or a lone surrogate) or a number
    // that is not finite. Numbers are saved to 16 significant digits; the few beyond
    // 1.797693134862315E+308, whose text would round past the largest double, as that value.
    bool write(const CellReference &cell, const QVariant &value, const Format &format = Format());
    bool write(const QString &cell, const QVariant &value, const Format &format = Format());
    bool write(int row, int column, const QVariant &value, const Format &format = Format());

    bool selectSheet(const QString &name);
    Workbook *workbook() const;

    // True only when the whole file was written; a failed save leaves no file behind and
    // an existing file as it was.
    bool saveAs(const QString &xlsxName) const;

private:
    Worksheet *worksheetForWriting();

    std::unique_ptr<Workbook> m_workbook;
};

} // namespace QXlsx

#endif // XLSXDOCUMENT_H
