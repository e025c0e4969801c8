#include "xlsxsharedstrings.h"

#include <QXmlStreamReader>

#include "xlsxlogging.h"
#include "xlsxxml.h"

namespace QXlsx {

bool SharedStrings::parse(const QByteArray &xml)
{
    m_strings.clear();
    m_capped = false;
    QXmlStreamReader reader(xml);
    if (!Xml::enterRoot(reader, QStringLiteral("sst"))) {
        m_error = Xml::errorText(reader, QStringLiteral("shared strings"));
        return false;
    }
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("si")) {
            reader.skipCurrentElement();
            continue;
        }
        if (m_strings.size() == kMaxStrings) {
            m_capped = true;
            qCWarning(lcXlsx) << "shared string table cut at" << kMaxStrings
                              << "entries; cells that use later ones stay empty";
            return true;
        }
        m_strings.append(Xml::readStringItem(reader));
    }
    if (!Xml::finished(reader)) {
        m_error = Xml::errorText(reader, QStringLiteral("shared strings"));
        return false;
    }
    return true;
}

} // namespace QXlsx
