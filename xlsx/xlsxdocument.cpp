/*
 * Puts checked cell values into a workbook held in memory, and hands loading and saving to a
 * reader and a writer. The write overloads reduce text or a reference to row and column; there the
 * value is converted and the position checked before a sheet is looked up, so a refused value or
 * position does not create "Sheet1".
 */
#include "xlsxdocument.h"

#include <cmath>

#include "io/xlsxlogging.h"
#include "io/xlsxworkbookreader.h"
#include "io/xlsxworkbookwriter.h"
#include "io/xlsxxml.h"
#include "xlsxworksheet.h"

namespace QXlsx {

namespace {

// The stored form of a written value: a double, a bool or a QString; invalid when Excel
// cannot hold it.
QVariant cellValue(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double: {
        // Integers above 2^53 may lose their last digit here: 9007199254740993 becomes
        // 9007199254740992.
        const double d = value.toDouble();
        return std::isfinite(d) ? QVariant(d) : QVariant();
    }
    // Types not listed, such as dates, end up as text through toString().
    default:
        break;
    }
    if (!value.isValid() || !value.canConvert<QString>())
        return QVariant();
    const QString text = value.toString();
    if (text.isEmpty() || !Xml::isStorableText(text))
        return QVariant();
    return text;
}

} // namespace

Document::Document(QObject *parent)
    : QObject(parent), m_workbook(std::make_unique<Workbook>())
{
}

Document::Document(const QString &xlsxName, QObject *parent)
    : Document(parent)
{
    WorkbookReader reader(xlsxName);
    if (!reader.read(m_workbook.get()))
        qCWarning(lcXlsx).noquote() << "cannot read workbook" << xlsxName << "-" << reader.errorString();
}

Document::~Document() = default;

Worksheet *Document::worksheetForWriting()
{
    if (m_workbook->sheetCount() == 0)
        m_workbook->addSheet(QStringLiteral("Sheet1"));
    // The cast below relies on every sheet of type ST_WorkSheet being a Worksheet, so code that
    // appends sheets must keep to that. Any other active type makes the write return false.
    AbstractSheet *sheet = m_workbook->activeSheet();
    if (!sheet || sheet->sheetType() != AbstractSheet::ST_WorkSheet)
        return nullptr;
    return static_cast<Worksheet *>(sheet);
}

bool Document::write(const CellReference &cell, const QVariant &value, const Format &format)
{
    return write(cell.row(), cell.column(), value, format);
}

bool Document::write(const QString &cell, const QVariant &value, const Format &format)
{
    return write(CellReference(cell), value, format);
}

bool Document::write(int row, int column, const QVariant &value, const Format &format)
{
    const QVariant stored = cellValue(value);
    if (!CellReference(row, column).isValid() || !stored.isValid())
        return false;
    Worksheet *sheet = worksheetForWriting();
    return sheet && sheet->write(row, column, stored, format);
}

bool Document::selectSheet(const QString &name)
{
    // An unknown name gives index -1, which setActiveSheet() refuses, so the current sheet stays.
    // The match is case-sensitive, unlike the duplicate check in addSheet().
    return m_workbook->setActiveSheet(m_workbook->indexOfSheet(name));
}

Workbook *Document::workbook() const
{
    // The document keeps ownership, so the pointer is valid only as long as the document lives.
    return m_workbook.get();
}

bool Document::saveAs(const QString &xlsxName) const
{
    return WorkbookWriter().write(*m_workbook, xlsxName);
}

} // namespace QXlsx
