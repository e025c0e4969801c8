/*
 * Keeps one database connection for the whole process and prepares its two tables when it is
 * opened. openRecordDb can be called repeatedly: an open connection is reused and an existing
 * table is left as it is.
 */
#include "RecordDb.h"

#include "DataFolders.h"
#include "MySqlite.h"

#include <QStringList>

namespace {

// Column order matches the value order of the inserts that fill the tables.
bool ensureTable(MySqlite &db, const QString &table, const QStringList &columns)
{
    return db.isTableExist(table) || db.createTable(table, columns);
}

} // namespace

MySqlite &recordDb()
{
    // Built on the first call, which is when the file path is fetched.
    static MySqlite db(DataFolders::recordDb());
    return db;
}

bool openRecordDb()
{
    MySqlite &db = recordDb();
    if (!db.isOpen() && !db.openDb(3))
        return false;
    const bool hislog = ensureTable(db, QStringLiteral("hislog"),
        {QStringLiteral("devType int"), QStringLiteral("devId int"), QStringLiteral("bId int"),
         QStringLiteral("sts int"), QStringLiteral("almLevel int"), QStringLiteral("nameStrId int"),
         QStringLiteral("time int")});
    const bool devData = ensureTable(db, QStringLiteral("devData"),
        {QStringLiteral("devType int"), QStringLiteral("devId int"), QStringLiteral("bID int"),
         QStringLiteral("vNameId int"), QStringLiteral("vUnit int"), QStringLiteral("value real"),
         QStringLiteral("time int")});
    // Both tables have been tried by now, even if the first failed.
    return hislog && devData;
}

void closeRecordDb()
{
    recordDb().closeDb();
}
