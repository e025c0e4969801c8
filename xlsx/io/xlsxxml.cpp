#include "xlsxxml.h"

#include <QXmlStreamReader>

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

} // namespace

bool enterRoot(QXmlStreamReader &reader, const QString &rootName)
{
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            reader.raiseError(QStringLiteral("document type declaration not allowed"));
            return false;
        case QXmlStreamReader::StartElement:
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
    if (!reader.hasError())
        reader.raiseError(QStringLiteral("no root element"));
    return false;
}

bool finished(QXmlStreamReader &reader)
{
    while (!reader.hasError() && !reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

QString errorText(const QXmlStreamReader &reader, const QString &what)
{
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
        if (isEscapeAt(text, i))
            out += QLatin1String("_x005F");
        out += text.at(i);
    }
    return out;
}

} // namespace Xml
} // namespace QXlsx
