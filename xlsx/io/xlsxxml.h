#ifndef XLSXXML_H
#define XLSXXML_H

#include <QByteArray>
#include <QString>

class QXmlStreamReader;

namespace QXlsx {
namespace Xml {

// No part of a workbook nests deeper or puts more attributes on one element.
constexpr int kMaxDepth = 32;
constexpr int kMaxAttributes = 64;

// Checks a part before it is parsed, on its raw text: empty when it may be parsed, else the
// reason. QXmlStreamReader keeps every open element in memory and checks an element's
// attributes for duplicates in quadratic time, so deep nesting and attribute floods must be
// refused before it sees them. A document type declaration is refused as well.
QString shapeError(const QByteArray &xml);

// Moves to the root element and checks its local name. A document type declaration is
// refused: package parts never carry one, and it is the way to entity-expansion attacks.
bool enterRoot(QXmlStreamReader &reader, const QString &rootName);
// After the root element: reads to the end, so trailing garbage counts as an error.
bool finished(QXmlStreamReader &reader);
QString errorText(const QXmlStreamReader &reader, const QString &what);

// The text of a string item (<si> or <is>): its <t>, or the <t> of each rich-text run;
// phonetic runs are left out. Leaves the reader on the item's end element.
QString readStringItem(QXmlStreamReader &reader);
// Undoes Excel's "_xHHHH_" escapes of characters XML cannot carry.
QString unescape(const QString &text);
// Text that itself looks like such an escape gets its underscore escaped ("_x005F_"), so a
// reader shows it as written; the writer escapes control characters on its own.
QString protectEscapes(const QString &text);
// A text a cell can hold and the writer stores unchanged: no NUL, no lone surrogate, and at
// most 32767 characters as written, escapes included.
bool isStorableText(const QString &text);

} // namespace Xml
} // namespace QXlsx

#endif // XLSXXML_H
