#ifndef XLSXRELATIONSHIPS_H
#define XLSXRELATIONSHIPS_H

#include <QByteArray>
#include <QList>
#include <QString>

namespace QXlsx {

// The relationships of one package part (its "_rels/<name>.rels" part), with every internal
// target resolved to a part name inside the package.
class Relationships
{
public:
    struct Relationship {
        QString id;
        QString type;
        QString partName;   // resolved, without a leading "/"
    };

    // The name of the relationships part of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
    static QString relsPartName(const QString &partName);
    // A target relative to the folder of sourcePart, or absolute ("/xl/..."); empty when it
    // leaves the package.
    static QString resolveTarget(const QString &sourcePart, const QString &target);

    // False for malformed XML; external targets are left out.
    bool parse(const QByteArray &xml, const QString &sourcePart);
    QString errorString() const { return m_error; }

    const Relationship *byId(const QString &id) const;
    // The first relationship whose type ends with "/" + typeSuffix (transitional and strict
    // namespaces alike).
    const Relationship *byType(const QString &typeSuffix) const;

private:
    QList<Relationship> m_items;
    QString m_error;
};

} // namespace QXlsx

#endif // XLSXRELATIONSHIPS_H
