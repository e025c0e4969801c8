#ifndef XLSXXML_H
#define XLSXXML_H

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace QXlsx {
namespace Xml {

// No part of a workbook nests deeper or puts more attributes on one element.
constexpr int kMaxDepth = 32;
constexpr int kMaxAttributes = 64;

// What a scan of a part's raw text found before it is parsed: why it may not be parsed (empty
// when it may), and how many cells (<c>) and string items (<si>) it holds, so that a part past
// the reader's limits is refused unparsed.
struct Shape {
    QString error;
    int cells = 0;
    int strings = 0;
};

// QXmlStreamReader keeps every open element in memory and checks an element's attributes for
// duplicates in quadratic time, so deep nesting and attribute floods must be refused before it
// sees them. A document type declaration is refused as well.
Shape scanShape(const QByteArray &xml);

// A reader of a part's bytes that decodes them as it reads. Handed the whole array,
// QXmlStreamReader first decodes all of it into one string of twice its size.
class PartReader : public QXmlStreamReader
{
public:
    explicit PartReader(const QByteArray &xml);

private:
    Q_DISABLE_COPY(PartReader)

    QBuffer m_buffer;
};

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
