/*
 * Loads parameter groups from an SQL database into a map by device key and then by entry name.
 * loadProtocol() walks the requested keys and calls readEntry() for "para" and "set", which
 * queries parameters and groups separately and joins them by pos. The result is built aside and
 * assigned at the end, so a failed query leaves an empty map instead of a partial one.
 * getAllProtocol() returns the member itself, so a held reference shows the content of the latest
 * load.
 */
#include "Protocol.h"

#include <QLoggingCategory>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

Q_LOGGING_CATEGORY(lcProtocolPlugin, "plugin.protocol")

namespace {

const QString kPara = QStringLiteral("para");
const QString kSet = QStringLiteral("set");

// Parts that are no whole number are dropped and the rest move up: "3, x,,7" gives 3 and 7.
QList<qint32> wordList(const QString &text)
{
    QList<qint32> items;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const int word = part.trimmed().toInt(&ok);
        if (ok)
            items.append(word);
    }
    return items;
}

// The column numbers follow the SELECT list in readEntry(), so the two must change together.
// Column 0 is pos, which the caller reads.
ParaStruct paraFromRow(const QSqlQuery &q)
{
    ParaStruct p;
    p.auxText1 = q.value(1).toString();
    p.auxInt1 = q.value(2).toInt();
    p.auxInt2 = q.value(3).toInt();
    p.varID = q.value(4).toInt();
    p.auxText2 = q.value(5).toString();
    p.nameWord = q.value(6).toInt();
    p.auxInt3 = q.value(7).toInt();
    p.unitWord = q.value(8).toInt();
    p.editType = q.value(9).toInt();
    p.items = wordList(q.value(10).toString());
    p.maxValue = q.value(11).toFloat();
    p.minValue = q.value(12).toFloat();
    p.auxInt4 = q.value(13).toInt();
    p.nameIndex = q.value(14).toInt();
    p.auxFloat1 = q.value(15).toFloat();
    p.value = q.value(16).toString();
    p.auxText3 = q.value(17).toString();
    return p;
}

QSqlQuery selectFor(QSqlDatabase &db, const QString &sql, const DevProtoKey &key, const QString &entry)
{
    QSqlQuery q(db);
    // Rows are read once from first to last, so the driver need not keep them; this has to be set
    // before the query runs.
    q.setForwardOnly(true);
    if (q.prepare(sql)) {
        // Bound by position, in the order of the question marks in both statements. If prepare or
        // exec fails, the query stays inactive, which the callers test.
        q.addBindValue(key.devType);
        q.addBindValue(key.proto);
        q.addBindValue(entry);
        q.exec();
    }
    return q;
}

// The groups of one entry in position order; "set" groups below the rights level are left out.
bool readEntry(QSqlDatabase &db, const DevProtoKey &key, const QString &entry, int auth,
               QList<GroupStruct> &groups)
{
    QSqlQuery paraQuery = selectFor(db, QStringLiteral(
        "SELECT pos, auxText1, auxInt1, auxInt2, varID, auxText2, nameWord, auxInt3, unitWord, "
        "editType, items, maxValue, minValue, auxInt4, nameIndex, auxFloat1, value, auxText3 "
        "FROM PROTOPARA WHERE devType = ? AND proto = ? AND entry = ? ORDER BY pos, idx"), key, entry);
    if (!paraQuery.isActive()) {
        qCWarning(lcProtocolPlugin) << "protocol: parameters of" << entry << paraQuery.lastError().text();
        return false;
    }
    // Collected first so that each group can pick up its own list; appending keeps the idx order
    // within a pos.
    QMap<int, QList<ParaStruct>> parasByPos;
    while (paraQuery.next())
        parasByPos[paraQuery.value(0).toInt()].append(paraFromRow(paraQuery));

    QSqlQuery groupQuery = selectFor(db, QStringLiteral(
        "SELECT pos, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9 "
        "FROM PROTOGROUP WHERE devType = ? AND proto = ? AND entry = ? ORDER BY pos"), key, entry);
    if (!groupQuery.isActive()) {
        qCWarning(lcProtocolPlugin) << "protocol: groups of" << entry << groupQuery.lastError().text();
        return false;
    }
    while (groupQuery.next()) {
        GroupStruct g;
        g.f0 = groupQuery.value(1).toInt();
        g.f1 = groupQuery.value(2).toInt();
        g.f2 = groupQuery.value(3).toInt();
        g.f3 = groupQuery.value(4).toInt();
        g.f4 = groupQuery.value(5).toInt();
        g.f5 = groupQuery.value(6).toInt();
        g.f6 = groupQuery.value(7).toInt();
        g.f7 = groupQuery.value(8).toInt();
        g.f8 = groupQuery.value(9).toInt();
        g.f9 = groupQuery.value(10).toInt();
        // At auth 2 a "set" group with f9 of 3 is left out, one with f9 of 2 stays.
        if (entry == kSet && g.f9 > auth)
            continue;
        // A group without parameters gets an empty list; parameters whose pos has no group are not
        // used.
        g.paras = parasByPos.value(groupQuery.value(0).toInt());
        groups.append(g);
    }
    return true;
}

} // namespace

Protocol::Protocol(QObject *parent)
    : QObject(parent)
{
}

bool Protocol::loadProtocol(QSet<DevProtoKey> &keys, QSqlDatabase *db, int auth)
{
    // Built afresh for this rights level: nothing of an earlier, higher level survives a failure.
    ProtocolMap loaded;
    bool ok = db && db->isOpen();
    if (!ok)
        qCWarning(lcProtocolPlugin) << "protocol: no open configuration database";
    for (const DevProtoKey &key : qAsConst(keys)) {
        if (!ok)
            break;
        QMap<QString, QList<GroupStruct>> entries;
        for (const QString &entry : {kPara, kSet}) {
            QList<GroupStruct> groups;
            if (!readEntry(*db, key, entry, auth, groups)) {
                // The break leaves just the inner loop; ok also stops the outer one and discards
                // what was loaded.
                ok = false;
                break;
            }
            if (!groups.isEmpty())
                entries.insert(entry, groups);
        }
        // A key without groups gets no place in the map, so a reader must expect it to be absent.
        if (ok && !entries.isEmpty())
            loaded.insert(key, entries);
    }
    m_protocols = ok ? loaded : ProtocolMap();
    return ok;
}

ProtocolMap &Protocol::getAllProtocol()
{
    return m_protocols;
}
