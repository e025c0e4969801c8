/*
 * Reads the string table into a list in document order, so that an entry's position is the index
 * cells use, and totals the characters for the caller's text limit.
 */
#include "xlsxsharedstrings.h"

#include <QXmlStreamReader>

#include "xlsxxml.h"

namespace QXlsx {

bool SharedStrings::parse(const QByteArray &xml)
{
    m_strings.clear();
    m_characters = 0;
    Xml::PartReader reader(xml);
    if (!Xml::enterRoot(reader, QStringLiteral("sst"))) {
        m_error = Xml::errorText(reader, QStringLiteral("shared strings"));
        return false;
    }
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("si")) {
            reader.skipCurrentElement();
            continue;
        }
        // An empty entry is stored too; leaving it out would shift all later indexes.
        m_strings.append(Xml::readStringItem(reader));
        m_characters += m_strings.last().size();
    }
    if (!Xml::finished(reader)) {
        m_error = Xml::errorText(reader, QStringLiteral("shared strings"));
        return false;
    }
    return true;
}

} // namespace QXlsx
