/*
 * Opens SQLite files as named Qt connections for callers and reads the device history from a
 * separate file. openDataBase() hands out the handle and records its name, which isOpen() and
 * closeDataBase() later walk. The history calls need none of that: both go through readHistory(),
 * which opens its own read-only connection and closes it before returning. Failures passed to
 * fail() leave their text for lastError().
 */
#include "DataBase.h"

#include <QLoggingCategory>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include "DataFolders.h"

Q_LOGGING_CATEGORY(lcDatabasePlugin, "plugin.database")

namespace {

const char kHisLogConn[] = "database.hislog";
const char kDriver[] = "QSQLITE";

// One table per device index: the panel's local device is 0, the UPS 1.
QString historyTable(int devType)
{
    // Table names cannot be bound as SQL parameters, so the history queries take them only from
    // this switch. Type 2 gives dev1; an unlisted type gives an empty name, which readHistory()
    // rejects.
    switch (devType) {
    case 0: return QStringLiteral("dev0");
    case 2: return QStringLiteral("dev1");
    default: return QString();
    }
}

QSqlDatabase namedConnection(const QString &name)
{
    // Adding an existing name again would replace the connection under handles already given out.
    // The false keeps the lookup from opening it.
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name, false);
    return QSqlDatabase::addDatabase(QLatin1String(kDriver), name);
}

QString text(const QVariant &value)
{
    return QString::number(value.toLongLong());
}

} // namespace

DataBase::DataBase(QObject *parent)
    : QObject(parent)
{
}

int DataBase::interfaceVersion() const
{
    return 1;
}

bool DataBase::isOpen() const
{
    for (const QString &name : m_connNames) {
        if (QSqlDatabase::database(name, false).isOpen())
            return true;
    }
    return false;
}

bool DataBase::openDataBase(QString path, QString connName, QSqlDatabase &db)
{
    // Cleared first, so that after a failure the caller holds an invalid handle and not an earlier
    // one.
    db = QSqlDatabase();
    // The driver would create a missing file and report success on an empty database.
    if (connName.isEmpty() || !QFileInfo(path).isFile()) {
        fail(QStringLiteral("no database file %1 for connection %2").arg(path, connName));
        return false;
    }
    QSqlDatabase conn = namedConnection(connName);
    if (conn.driverName() != QLatin1String(kDriver)) {
        fail(QStringLiteral("connection %1 is not an SQLite connection").arg(connName));
        return false;
    }
    // A connection already open on this path is reused. With another path it is switched over,
    // which also affects earlier handles of the same name, since they share the connection.
    if (!conn.isOpen() || conn.databaseName() != path) {
        conn.close();
        conn.setDatabaseName(path);
        if (!conn.open()) {
            fail(QStringLiteral("cannot open %1: %2").arg(path, conn.lastError().text()));
            return false;
        }
    }
    if (!m_connNames.contains(connName))
        m_connNames.append(connName);
    db = conn;
    return true;
}

bool DataBase::setDataBase(QSqlDatabase &db, int devType, int devId)
{
    if (!db.isOpen()) {
        fail(QStringLiteral("device %1/%2: connection not open").arg(devType).arg(devId));
        return false;
    }
    m_devConns.insert(qMakePair(devType, devId), db.connectionName());
    return true;
}

QString DataBase::lastError() const
{
    return m_lastError;
}

// The module and level selections and the time span select nothing: every record of the
// device is counted and paged.
int DataBase::getHisAlarm(LanguageInterface *lang, int devType, QVector<int> modules,
                          QVector<int> levels, QDateTime from, QDateTime to,
                          int page, int rowsPerPage, QList<QStringList> &rows, int &count)
{
    Q_UNUSED(lang)
    Q_UNUSED(modules)
    Q_UNUSED(levels)
    Q_UNUSED(from)
    Q_UNUSED(to)

    rows.clear();
    count = 0;
    const bool validPage = page >= 1 && rowsPerPage >= 1;
    // With 45 records and 20 rows per page, page 3 starts at offset 40, reads 5 rows, and the
    // result is (45 + 19) / 20 = 3 pages. An invalid page uses limit 0: count is still filled, but
    // no rows come back and the result is 0.
    const qint64 offset = validPage ? qint64(page - 1) * rowsPerPage : 0;
    if (!readHistory(devType, offset, validPage ? rowsPerPage : 0, rows, count) || !validPage)
        return 0;
    return int((qint64(count) + rowsPerPage - 1) / rowsPerPage);
}

bool DataBase::getAllHisAlarm(QList<QStringList> &rows)
{
    int total = 0;
    return readHistory(2, 0, -1, rows, total);
}

void DataBase::closeDataBase()
{
    // The names stay listed and registered, so openDataBase() can reopen the same connections
    // later.
    for (const QString &name : qAsConst(m_connNames))
        QSqlDatabase::database(name, false).close();
    m_devConns.clear();
}

// Records as the history view reads them: id, date in seconds, module id, event id, state, level.
// A negative limit reads every record from the offset on.
bool DataBase::readHistory(int devType, qint64 offset, qint64 limit, QList<QStringList> &rows, int &total)
{
    rows.clear();
    total = 0;
    const QString table = historyTable(devType);
    // The history copy the device data core keeps, relative to the working directory.
    const QString path = QDir::current().absoluteFilePath(DataFolders::hisLogDb());
    if (table.isEmpty() || !QFileInfo(path).isFile())
        return false;

    QSqlDatabase db = namedConnection(QLatin1String(kHisLogConn));
    db.setDatabaseName(path);
    // Options take effect only when a connection opens, so they must be set before open().
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
        fail(QStringLiteral("cannot open %1: %2").arg(path, db.lastError().text()));
        return false;
    }

    bool ok = false;
    {
        // The block destroys the query before db.close(), so no statement is still active on the
        // connection.
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) && query.next()) {
            total = query.value(0).toInt();
            query.prepare(QStringLiteral("SELECT id, date, modId, hisStrId, sts, level FROM %1 "
                                         "ORDER BY id DESC LIMIT ? OFFSET ?").arg(table));
            // Bound by position: limit first, then offset. SQLite treats a negative LIMIT as no
            // limit.
            query.addBindValue(limit);
            query.addBindValue(offset);
            ok = query.exec();
            while (ok && query.next()) {
                rows.append({text(query.value(0)), text(query.value(1)), text(query.value(2)),
                             text(query.value(3)), text(query.value(4)), text(query.value(5))});
            }
        }
        if (!ok) {
            fail(QStringLiteral("history of %1 in %2: %3").arg(table, path, query.lastError().text()));
            total = 0;
        }
    }
    db.close();
    return ok;
}

void DataBase::fail(const QString &text)
{
    m_lastError = text;
    qCWarning(lcDatabasePlugin) << "database:" << text;
}
