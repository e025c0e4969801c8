#ifndef VALUEROWS_H
#define VALUEROWS_H

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

using Rows = QList<QMap<QString, QString> >;

// Value rows as the request path answers a plain read: the value text under "0".
inline Rows valueRows(const QStringList &values)
{
    Rows rows;
    for (const QString &value : values)
        rows.append({{QStringLiteral("0"), value}});
    return rows;
}

inline QStringList repeated(int n, const QString &text)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list.append(text);
    return list;
}

#endif // VALUEROWS_H
