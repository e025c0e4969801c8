/*
 * Streams through a worksheet's XML and stores the cells that hold a value. parse() finds the
 * rows, readRow() their cells, readCell() a cell's position and raw text, and cellValue() turns
 * that text into a typed QVariant. Position is carried along, so a row or cell without a reference
 * follows the one before it. Errors are raised on the shared reader, which ends the loops at every
 * level; parse() then puts them into m_error. Cells stored before an error stay in the sheet.
 */
#include "xlsxworksheetparser.h"

#include <cmath>
#include <limits>

#include <QRegularExpression>
#include <QVariant>
#include <QXmlStreamReader>

#include "xlsxsharedstrings.h"
#include "xlsxworksheet.h"
#include "xlsxxml.h"

namespace QXlsx {

namespace {

// A decimal number as a cell's <v> carries it; beyond the range of doubles, the nearest
// double: another writer's rounding of the largest one must not cost the whole workbook.
bool readNumber(const QString &text, double *number)
{
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (ok) {
        *number = d;
        return std::isfinite(d);
    }
    if (!decimal.match(text).hasMatch())
        return false;
    // "1e400" fails with an infinite result and becomes the largest double, "-1e400" its negative;
    // "1e-400" is too small and becomes 0.
    const double nearest = std::isinf(d) ? std::numeric_limits<double>::max() : 0.0;
    *number = text.startsWith(QLatin1Char('-')) ? -nearest : nearest;
    return true;
}

} // namespace

// Only a reference is kept, so the string table must outlive the parser.
WorksheetParser::WorksheetParser(const SharedStrings &strings)
    : m_strings(strings)
{
}

bool WorksheetParser::parse(const QByteArray &xml, Worksheet *sheet)
{
    Xml::PartReader reader(xml);
    if (!Xml::enterRoot(reader, QStringLiteral("worksheet"))) {
        m_error = Xml::errorText(reader, QStringLiteral("worksheet"));
        return false;
    }
    Step step = Step::Go;
    while (step == Step::Go && reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("sheetData")) {
            reader.skipCurrentElement();
            continue;
        }
        // Starts at 0 so that a first row without a number becomes row 1.
        int row = 0;
        while (step == Step::Go && reader.readNextStartElement()) {
            if (reader.name() != QLatin1String("row")) {
                reader.skipCurrentElement();
                continue;
            }
            const QString r = reader.attributes().value(QLatin1String("r")).toString();
            bool ok = true;
            // An explicit number also moves the counter: after row 5, a row without "r" is row 6.
            // ok stays true when the attribute is absent.
            row = r.isEmpty() ? row + 1 : r.toInt(&ok);
            if (!ok || row < 1 || row > CellReference::kMaxRow) {
                // The quoted text is cut to 40 characters to keep the message short whatever the
                // file holds.
                reader.raiseError(QStringLiteral("bad row number \"%1\"").arg(r.left(40)));
                // step is still Go here; the outer loop ends because a reader with an error finds
                // no further start element.
                break;
            }
            step = readRow(reader, sheet, row);
        }
    }
    // Reads the rest of the document too, so a fault after the last row fails the sheet. Errors
    // raised further down by readRow() and its helpers also surface here.
    if (!Xml::finished(reader)) {
        m_error = Xml::errorText(reader, QStringLiteral("worksheet"));
        return false;
    }
    return true;
}

WorksheetParser::Step WorksheetParser::readRow(QXmlStreamReader &reader, Worksheet *sheet, int row)
{
    int column = 0;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("c")) {
            reader.skipCurrentElement();
            continue;
        }
        if (readCell(reader, sheet, row, &column) == Step::Stop)
            return Step::Stop;
    }
    // readNextStartElement() returns false both at the end of the row and on an error; hasError()
    // tells them apart.
    return reader.hasError() ? Step::Stop : Step::Go;
}

WorksheetParser::Step WorksheetParser::readCell(QXmlStreamReader &reader, Worksheet *sheet, int row,
                                                int *column)
{
    // Taken before the children are read, because the reader's attributes belong to its current
    // element.
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString ref = attributes.value(QLatin1String("r")).toString();
    const QString type = attributes.value(QLatin1String("t")).toString();
    // A cell without a reference sits right of the previous one: after C5 comes D5. With a
    // reference, both row and column come from it.
    const CellReference cell = ref.isEmpty() ? CellReference(row, *column + 1) : CellReference(ref);
    if (!cell.isValid()) {
        reader.raiseError(QStringLiteral("bad cell reference \"%1\" in row %2").arg(ref.left(40)).arg(row));
        return Step::Stop;
    }
    *column = cell.column();

    QString v;
    QString inlineText;
    bool hasValue = false;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("v")) {
            v = reader.readElementText();
            // The "or" keeps what an earlier <is> has set, even if an empty <v> follows.
            hasValue = hasValue || !v.isEmpty();
        } else if (reader.name() == QLatin1String("is")) {
            inlineText = Xml::readStringItem(reader);
            hasValue = true;
        } else {
            // A formula's expression lands here and is dropped; the result stored beside it in <v>
            // is what counts.
            reader.skipCurrentElement();
        }
    }
    // Checked before the text is used, since an interrupted read leaves v or inlineText
    // incomplete.
    if (reader.hasError())
        return Step::Stop;
    // A cell with only a style, or a formula never calculated (no or an empty <v>), holds no value.
    if (!hasValue)
        return Step::Go;

    QVariant value;
    // On false the error has already been raised, so stopping is all that is left to do.
    if (!cellValue(reader, type, v, inlineText, &value))
        return Step::Stop;
    if (value.userType() == QMetaType::QString) {
        const QString text = value.toString();
        // As written: an empty text is a blank cell, and a text the writer could not store
        // again unchanged is refused.
        if (text.isEmpty())
            return Step::Go;
        // Refused now, while the cell's position can still be named, rather than at a later save.
        if (!Xml::isStorableText(text)) {
            reader.raiseError(QStringLiteral("the text in row %1, column %2 holds a NUL, a lone surrogate "
                                             "or more than 32767 characters")
                                  .arg(cell.row())
                                  .arg(cell.column()));
            return Step::Stop;
        }
        // A shared string is counted once, in its table; the cell shares it.
        if (type != QLatin1String("s"))
            m_textCharacters += text.size();
    }
    if (!value.isValid())
        return Step::Go;
    // Only the value is taken over; the cell gets a default Format.
    sheet->write(cell.row(), cell.column(), value, Format());
    return Step::Go;
}

// Leaves value invalid for a cell to skip; raises an error for a cell that breaks the format.
bool WorksheetParser::cellValue(QXmlStreamReader &reader, const QString &type, const QString &v,
                                const QString &inlineText, QVariant *value)
{
    // A cell without a "t" attribute is a number. The types that hold numbers, indexes or booleans
    // are trimmed first, while the text types keep their blanks.
    if (type.isEmpty() || type == QLatin1String("n")) {
        double d = 0;
        if (!readNumber(v.trimmed(), &d)) {
            reader.raiseError(QStringLiteral("\"%1\" is not a number").arg(v.left(40)));
            return false;
        }
        *value = d;
    } else if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = v.trimmed().toInt(&ok);
        // Indexes count from 0: with three shared strings, 0 to 2 are valid and 3 is an error.
        if (ok && index >= 0 && index < m_strings.count()) {
            *value = m_strings.at(index);
        } else {
            reader.raiseError(QStringLiteral("no shared string \"%1\"").arg(v.left(40)));
            return false;
        }
    } else if (type == QLatin1String("inlineStr")) {
        *value = inlineText.isNull() ? Xml::unescape(v) : inlineText;
    } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
        *value = Xml::unescape(v);
    } else if (type == QLatin1String("d")) {
        *value = v;   // an ISO 8601 date, kept as its text
    } else if (type == QLatin1String("b")) {
        const QString b = v.trimmed();
        if (b == QLatin1String("1") || b == QLatin1String("true")) {
            *value = true;
        } else if (b == QLatin1String("0") || b == QLatin1String("false")) {
            *value = false;
        } else {
            reader.raiseError(QStringLiteral("\"%1\" is not a boolean").arg(v.left(40)));
            return false;
        }
    } else {
        // An unknown type fails the sheet, so its value is neither dropped silently nor stored as
        // the wrong kind.
        reader.raiseError(QStringLiteral("unknown cell type \"%1\"").arg(type.left(40)));
        return false;
    }
    return true;
}

} // namespace QXlsx
