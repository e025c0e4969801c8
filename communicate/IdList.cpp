/*
 * Turns a text of ids and ranges into single ids; out is only appended to, so one list can collect
 * several texts.
 */
#include "IdList.h"

#include <QStringList>

namespace {

quint16 idOf(const QString &item)
{
    // toLong gives 0 for text that is no number, and the cast keeps the low 16 bits: 65537 becomes
    // 1.
    return static_cast<quint16>(item.toLong(nullptr, 10));
}

} // namespace

void parseIdList(const QString &text, QList<quint16> *out)
{
    if (!out)
        return;
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    const QStringList items = compact.split(QLatin1Char(','));
    for (const QString &item : items) {
        if (!item.contains(QLatin1Char('-'))) {
            out->append(idOf(item));
            continue;
        }
        const QStringList ends = item.split(QLatin1Char('-'));
        if (ends.size() != 2)
            continue;
        // int counters, so a range ending at 65535 stops after it
        const int last = idOf(ends.at(1));
        for (int id = idOf(ends.at(0)); id <= last; ++id)
            out->append(static_cast<quint16>(id));
    }
}
