/*
 * Turns the relationships part of a package part into a list that can be searched by id or by
 * type. parse() resolves each internal target against the folder of the source part, so the
 * lookups return names that can be read from the package directly. The pointers they return lead
 * into that list and hold only until the next parse() or the end of the object.
 */
#include "xlsxrelationships.h"

#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>

#include "xlsxxml.h"

namespace QXlsx {

// An empty name stands for the package itself: without a slash the folder is empty, and the result
// is "_rels/.rels".
QString Relationships::relsPartName(const QString &partName)
{
    const int slash = partName.lastIndexOf(QLatin1Char('/'));
    const QString folder = partName.left(slash + 1);
    return folder + QStringLiteral("_rels/") + partName.mid(slash + 1) + QStringLiteral(".rels");
}

QString Relationships::resolveTarget(const QString &sourcePart, const QString &target)
{
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    QStringList path;
    if (!decoded.startsWith(QLatin1Char('/'))) {
        path = sourcePart.split(QLatin1Char('/'));
        // Drops the file name and keeps the folder: "../media/a.png" seen from
        // "xl/worksheets/sheet1.xml" starts at xl/worksheets and becomes "xl/media/a.png". An
        // empty source part leaves the package root.
        path.removeLast();
    }
    for (const QString &segment : decoded.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String("..")) {
            if (path.isEmpty())
                return QString();
            path.removeLast();
            continue;
        }
        path.append(segment);
    }
    return path.join(QLatin1Char('/'));
}

bool Relationships::parse(const QByteArray &xml, const QString &sourcePart)
{
    // A failed parse may leave the entries read so far, so the lookups are meaningful only after
    // true.
    m_items.clear();
    Xml::PartReader reader(xml);
    if (!Xml::enterRoot(reader, QStringLiteral("Relationships"))) {
        m_error = Xml::errorText(reader, QStringLiteral("relationships"));
        return false;
    }
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes a = reader.attributes();
            const bool external = a.value(QLatin1String("TargetMode")) == QLatin1String("External");
            const QString partName = external
                ? QString()
                : resolveTarget(sourcePart, a.value(QLatin1String("Target")).toString());
            // Empty for an external target as well as for one that leaves the package; both are
            // dropped without an error.
            if (!partName.isEmpty()) {
                m_items.append({a.value(QLatin1String("Id")).toString(),
                                a.value(QLatin1String("Type")).toString(), partName});
            }
        }
        reader.skipCurrentElement();
    }
    // The loop ends on an XML error just as at the closing tag, so the two are told apart here.
    if (!Xml::finished(reader)) {
        m_error = Xml::errorText(reader, QStringLiteral("relationships"));
        return false;
    }
    return true;
}

const Relationships::Relationship *Relationships::byId(const QString &id) const
{
    for (const Relationship &r : m_items) {
        if (r.id == id)
            return &r;
    }
    return nullptr;
}

const Relationships::Relationship *Relationships::byType(const QString &typeSuffix) const
{
    // The slash makes the suffix match a whole last segment, not the tail of a longer word.
    const QString suffix = QLatin1Char('/') + typeSuffix;
    for (const Relationship &r : m_items) {
        if (r.type.endsWith(suffix))
            return &r;
    }
    return nullptr;
}

} // namespace QXlsx
