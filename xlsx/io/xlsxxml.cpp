/*
 * Checks and decodes the XML of package parts. scanShape() goes over the raw bytes before a parser
 * sees them, counting elements and enforcing the limits on depth and attributes. A parse then runs
 * from PartReader through enterRoot() to finished(), with failures held in the reader's own error
 * state for errorText() to format. The text helpers form a pair around the "_xHHHH_" notation:
 * protectEscapes() for writing and unescape() for reading, with isStorableText() measuring the
 * protected length.
 */
#include "xlsxxml.h"

#include <QTextCodec>

namespace QXlsx {
namespace Xml {

namespace {

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// "_xHHHH_" at position i.
bool isEscapeAt(const QString &text, int i)
{
    // An escape is seven characters long. The length test comes first because the others index up
    // to i + 6: in "_x000D_" only i = 0 passes it.
    if (i + 7 > text.size() || text.at(i) != QLatin1Char('_') || text.at(i + 1) != QLatin1Char('x')
        || text.at(i + 6) != QLatin1Char('_')) {
        return false;
    }
    for (int k = i + 2; k < i + 6; ++k) {
        if (!isHexDigit(text.at(k)))
            return false;
    }
    return true;
}

// Compared with QString::size(), so it counts UTF-16 units: a character outside the basic plane
// takes two.
constexpr int kMaxTextLength = 32767;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The text in an encoding whose structure characters are single ASCII bytes: UTF-8 and the
// other codecs a declaration may name already are; UTF-16 is turned into UTF-8.
QByteArray asciiCompatible(const QByteArray &xml)
{
    if (xml.size() < 2)
        return xml;
    // Without a byte order mark the first "<" gives the order away: 3C 00 is little-endian, 00 3C
    // big-endian.
    const bool little = (xml.at(0) == '\xFF' && xml.at(1) == '\xFE') || (xml.at(0) != 0 && xml.at(1) == 0);
    const bool big = (xml.at(0) == '\xFE' && xml.at(1) == '\xFF') || (xml.at(0) == 0 && xml.at(1) != 0);
    if (!little && !big)
        return xml;
    return QTextCodec::codecForName(little ? "UTF-16LE" : "UTF-16BE")->toUnicode(xml).toUtf8();
}

} // namespace

// This is a scan for shape, not a check of well-formedness: an empty error still leaves mismatched
// or unterminated tags for the parser to report. After a refusal the counts cover only what came
// before it.
Shape scanShape(const QByteArray &raw)
{
    const QByteArray xml = asciiCompatible(raw);
    const int n = xml.size();
    Shape shape;
    auto refuse = [&shape](const QString &reason) {
        shape.error = reason;
        return shape;
    };
    // Skips to the end of a construct; at an unterminated one the scan stops and the parser
    // reports the fault.
    auto skipPast = [&](int from, const char *end) {
        const int at = xml.indexOf(end, from);
        return at < 0 ? n : at + int(qstrlen(end));
    };
    int depth = 0;
    // Whatever precedes the first "<", such as a byte order mark, is passed over.
    int i = xml.indexOf('<');
    while (i >= 0 && i < n) {
        const char *at = xml.constData() + i;
        const int left = n - i;
        // Comments and CDATA also start with "<!", so both must be tested before the declaration
        // below or they would be refused as one. Skipping them whole keeps a "<c>" inside them out
        // of the counts.
        if (left >= 4 && qstrncmp(at, "<!--", 4) == 0) {
            i = skipPast(i + 4, "-->");
        } else if (left >= 9 && qstrncmp(at, "<![CDATA[", 9) == 0) {
            i = skipPast(i + 9, "]]>");
        } else if (left >= 2 && qstrncmp(at, "<?", 2) == 0) {
            i = skipPast(i + 2, "?>");
        } else if (left >= 2 && qstrncmp(at, "<!", 2) == 0) {
            return refuse(QStringLiteral("document type declaration not allowed"));
        } else if (left >= 2 && at[1] == '/') {
            --depth;
            i = skipPast(i + 2, ">");
        } else {
            // The element's local name: after its prefix, up to a blank, "/" or ">".
            int j = i + 1;
            int local = j;
            for (; j < n && !isSpace(xml.at(j)) && xml.at(j) != '/' && xml.at(j) != '>'; ++j) {
                // "x:c" moves local past the colon and leaves the length 1, so a prefixed cell
                // counts like a plain one.
                if (xml.at(j) == ':')
                    local = j + 1;
            }
            const int length = j - local;
            if (length == 1 && xml.at(local) == 'c')
                ++shape.cells;
            else if (length == 2 && xml.at(local) == 's' && xml.at(local + 1) == 'i')
                ++shape.strings;
            int attributes = 0;
            char quote = 0;
            char last = 0;
            for (; j < n; ++j) {
                const char c = xml.at(j);
                // Inside quotes nothing counts: a ">" there does not end the tag, and an "=" is
                // not another attribute.
                if (quote) {
                    if (c == quote)
                        quote = 0;
                    continue;
                }
                if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=' && ++attributes > kMaxAttributes) {
                    // Each attribute has one "=" outside its quotes, so the 65th one stops the
                    // scan at once, without looking for the tag's end.
                    return refuse(QStringLiteral("an element carries more than %1 attributes").arg(kMaxAttributes));
                } else if (c == '>') {
                    break;
                }
                // Remembers the last character outside quotes and blanks. Before ">" a "/" means
                // the element closes itself, as in <c r="A1" />, while a value ending in "/" does
                // not pass for that.
                if (!isSpace(c))
                    last = c;
            }
            // Only an element left open adds a level: <row><c/></row> goes to 1, stays there and
            // returns to 0. Level 32 passes and level 33 is refused.
            if (j < n && last != '/' && ++depth > kMaxDepth)
                return refuse(QStringLiteral("elements nested deeper than %1 levels").arg(kMaxDepth));
            i = j + 1;
        }
        if (i < n)
            i = xml.indexOf('<', i);
    }
    return shape;
}

PartReader::PartReader(const QByteArray &xml)
{
    // The data must be set before the buffer is opened, since an open QBuffer takes no new data.
    m_buffer.setData(xml);
    m_buffer.open(QIODevice::ReadOnly);
    setDevice(&m_buffer);
}

bool enterRoot(QXmlStreamReader &reader, const QString &rootName)
{
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        // A declaration comes before the root element, so it is caught before any content is read.
        case QXmlStreamReader::DTD:
            reader.raiseError(QStringLiteral("document type declaration not allowed"));
            return false;
        case QXmlStreamReader::StartElement:
            // name() is the local name, so a root with a namespace prefix is accepted.
            if (reader.name() != rootName) {
                reader.raiseError(QStringLiteral("root element %1 where %2 was expected")
                                      .arg(reader.name().toString(), rootName));
                return false;
            }
            return true;
        default:
            break;
        }
    }
    // The parser's own error says more and is kept when there is one.
    if (!reader.hasError())
        reader.raiseError(QStringLiteral("no root element"));
    return false;
}

bool finished(QXmlStreamReader &reader)
{
    // With an error already raised the loop does not run and the result is false, so callers can
    // use this as their one final check.
    while (!reader.hasError() && !reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

QString errorText(const QXmlStreamReader &reader, const QString &what)
{
    // The line is where the reader stands now, so this belongs right after the failure.
    return QStringLiteral("%1: %2 (line %3)")
        .arg(what, reader.errorString())
        .arg(reader.lineNumber());
}

QString readStringItem(QXmlStreamReader &reader)
{
    QString text;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("t")) {
            text += reader.readElementText();
        } else if (reader.name() == QLatin1String("r")) {
            // Formatting runs are joined in order: runs "ab" and "c" give "abc".
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("t"))
                    text += reader.readElementText();
                else
                    reader.skipCurrentElement();
            }
        } else {
            reader.skipCurrentElement();
        }
    }
    return unescape(text);
}

QString unescape(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        // One pass, and decoded characters are not looked at again: "_x005F_x000D_" yields "_" for
        // its first seven characters and then copies "x000D_", giving the literal "_x000D_".
        if (isEscapeAt(text, i)) {
            const ushort code = text.midRef(i + 2, 4).toUShort(nullptr, 16);
            out += QChar(code);
            i += 7;
            continue;
        }
        out += text.at(i++);
    }
    return out;
}

QString protectEscapes(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size() + 7);
    for (int i = 0; i < text.size(); ++i) {
        // Tested at every position, because the closing underscore of one escape can open the
        // next. "_x000D_" becomes "_x005F_x000D_", six characters longer, and unescape() restores
        // it.
        if (isEscapeAt(text, i))
            out += QLatin1String("_x005F");
        out += text.at(i);
    }
    return out;
}

bool isStorableText(const QString &text)
{
    // The plain length is a cheap first test. Text that passes can still fail at the end: 32767
    // characters with one "_x000D_" among them grow to 32773.
    if (text.size() > kMaxTextLength || text.contains(QChar(0)))
        return false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A proper pair is stepped over as a whole, so a surrogate met by the next test has no
        // partner.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    // libxlsxwriter counts the text as we hand it over, with our escapes.
    return protectEscapes(text).size() <= kMaxTextLength;
}

} // namespace Xml
} // namespace QXlsx
