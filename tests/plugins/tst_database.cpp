/*
 * Tests the history reads of the database plugin against a small SQLite file that the test writes
 * itself. initTestCase() stores 20 computed records, loads the plugin and keeps the interface
 * pointer the other tests call. record() computes the same values again, so returned rows can be
 * compared whole. Tests that need a missing or damaged file move the good one aside and put it
 * back before they check the results, because a failed check leaves the function at once and later
 * tests need the file.
 */
#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include "DatabaseInterface.h"

namespace {

// 20 gives two full pages of 9 and a rest of 2, or exactly two pages of 10, so both kinds of last
// page can be tested.
const int kRecords = 20;

// Record i (1..20): event id 100+i, module i % 4, state i % 2, level i % 3, date 1700000000+i.
QStringList record(int i)
{
    // This is the order in which the reads return the columns, not that of the table: id, date,
    // modId, hisStrId, sts, level. Record 5 is 5, 1700000005, 1, 105, 1, 2.
    return {QString::number(i), QString::number(1700000000 + i), QString::number(i % 4),
            QString::number(100 + i), QString::number(i % 2), QString::number(i % 3)};
}

// The history copy's schema, as the device data core creates it.
bool makeHistory(const QString &path, int records)
{
    bool ok = true;
    {
        // The inner block destroys db and q before removeDatabase(), which needs a connection that
        // no handle uses any more.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        ok = ok && q.exec("CREATE TABLE dev1 (id INTEGER PRIMARY KEY AUTOINCREMENT, hisStrId int, "
                          "sts int, modId int, level int, date int)");
        for (int i = 1; ok && i <= records; ++i) {
            // NULL lets SQLite number the rows itself, from 1 in a new file, so the id equals i.
            q.prepare("INSERT INTO dev1 VALUES (NULL, ?, ?, ?, ?, ?)");
            q.addBindValue(100 + i);
            q.addBindValue(i % 2);
            q.addBindValue(i % 4);
            q.addBindValue(i % 3);
            q.addBindValue(1700000000 + i);
            ok = q.exec();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("fixture");
    return ok;
}

QString hisPath()
{
    // The history reads are given no path, so the file must lie exactly here, below the current
    // folder.
    return QDir::current().absoluteFilePath("data/hislog.db");
}

} // namespace

class TstDataBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paging_data();
    void paging();
    void wholeHistoryNewestFirst();
    void missingHistoryIsEmpty_data();
    void missingHistoryIsEmpty();
    void unreadableHistoryIsNamed_data();
    void unreadableHistoryIsNamed();
    void namedConnections();

private:
    int readPage(int devType, int page, int rowsPerPage, QList<QStringList> &rows, int &count);

    QPluginLoader m_loader;
    // Points to the plugin's root object, which belongs to the loader, so it isn't deleted here.
    DatabaseInterface *m_db = nullptr;
};

void TstDataBase::initTestCase()
{
    QDir().mkpath("data");
    // A file left by an earlier run would make CREATE TABLE fail.
    QFile::remove(hisPath());
    QVERIFY(makeHistory(hisPath(), kRecords));

    m_loader.setFileName(QStringLiteral(UPS_APP_DIR "/libdatabase.so"));
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
    QCOMPARE(m_loader.metaData().value("IID").toString(), QStringLiteral("DatabaseInterface.Plugin.InterfacePlugin"));
    // Null if the plugin's object doesn't implement the interface.
    m_db = qobject_cast<DatabaseInterface *>(m_loader.instance());
    QVERIFY(m_db);
}

int TstDataBase::readPage(int devType, int page, int rowsPerPage, QList<QStringList> &rows, int &count)
{
    // As the history view asks: the selections and the time span it always passes.
    return m_db->getHisAlarm(nullptr, devType, {0}, {1, 2, 3, 4}, QDateTime::fromSecsSinceEpoch(0),
                             QDateTime::currentDateTime(), page, rowsPerPage, rows, count);
}

void TstDataBase::paging_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("rowsPerPage");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<int>>("ids");

    QTest::newRow("first of three pages") << 1 << 9 << 3 << QList<int>{20, 19, 18, 17, 16, 15, 14, 13, 12};
    QTest::newRow("second page") << 2 << 9 << 3 << QList<int>{11, 10, 9, 8, 7, 6, 5, 4, 3};
    QTest::newRow("short last page") << 3 << 9 << 3 << QList<int>{2, 1};
    // The page count stays 3 even when the page asked for holds nothing.
    QTest::newRow("past the last page") << 4 << 9 << 3 << QList<int>{};
    QTest::newRow("pages divide evenly") << 2 << 10 << 2 << QList<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    QTest::newRow("one page holds all") << 1 << 50 << 1 << QList<int>{20, 19, 18, 17, 16, 15, 14, 13, 12, 11,
                                                                       10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    // Page 0 or 0 rows per page gives 0 pages and no rows, yet paging() still expects the full
    // count of 20.
    QTest::newRow("page 0") << 0 << 9 << 0 << QList<int>{};
    QTest::newRow("no rows per page") << 1 << 0 << 0 << QList<int>{};
}

void TstDataBase::paging()
{
    QFETCH(int, page);
    QFETCH(int, rowsPerPage);
    QFETCH(int, pages);
    QFETCH(QList<int>, ids);

    // The leftover row and the count of -1 show whether the call clears the list and sets the
    // count even when it has no rows to return.
    QList<QStringList> rows{{"stale"}};
    int count = -1;
    QCOMPARE(readPage(2, page, rowsPerPage, rows, count), pages);
    // The count is that of the whole history, not of the page.
    QCOMPARE(count, kRecords);
    QCOMPARE(rows.size(), ids.size());
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(rows.at(i), record(ids.at(i)));
}

void TstDataBase::wholeHistoryNewestFirst()
{
    QList<QStringList> rows;
    QVERIFY(m_db->getAllHisAlarm(rows));
    QCOMPARE(rows.size(), kRecords);
    for (int i = 0; i < kRecords; ++i)
        QCOMPARE(rows.at(i), record(kRecords - i));
}

void TstDataBase::missingHistoryIsEmpty_data()
{
    // With an empty setup the good history stays in place and only the device type makes the
    // result empty.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("devType");

    QTest::newRow("local device has no table") << "" << 0;
    QTest::newRow("unknown device type") << "" << 7;
    QTest::newRow("empty table") << "empty" << 2;
    QTest::newRow("missing file") << "missing" << 2;
}

void TstDataBase::missingHistoryIsEmpty()
{
    QFETCH(QString, setup);
    QFETCH(int, devType);

    const QString kept = hisPath() + ".kept";
    if (!setup.isEmpty())
        QVERIFY(QFile::rename(hisPath(), kept));
    if (setup == "empty")
        QVERIFY(makeHistory(hisPath(), 0));

    QList<QStringList> rows;
    int count = -1;
    const int pages = readPage(devType, 1, 9, rows, count);
    QList<QStringList> all{{"stale"}};
    const bool allRead = m_db->getAllHisAlarm(all);
    // Must be asked before the clean-up below. SQLite by default creates a missing file on
    // opening, which the test has to notice.
    const bool created = QFile::exists(hisPath());

    if (!setup.isEmpty()) {
        QFile::remove(hisPath());
        QVERIFY(QFile::rename(kept, hisPath()));
    }
    QCOMPARE(pages, 0);
    QCOMPARE(count, 0);
    QVERIFY(rows.isEmpty());
    // getAllHisAlarm() takes no device type, so with the good file in place it still returns
    // records.
    if (setup != "")
        QVERIFY(all.isEmpty());
    // An empty table is a successful read without rows; a missing file is a failed one.
    QCOMPARE(allRead, setup == "empty" || setup == "");
    QCOMPARE(created, setup != "missing");   // reading never creates the file
}

void TstDataBase::unreadableHistoryIsNamed_data()
{
    QTest::addColumn<QByteArray>("file");   // "other": a database without the device's table
    QTest::addColumn<QString>("reason");
    // The reasons are patterns, and the closing .* accepts whatever the driver adds to the
    // message.
    QTest::newRow("no database") << QByteArray("garbage ").repeated(100) << "file is not a database.*";
    QTest::newRow("no table of the device") << QByteArray("other") << "no such table: dev1.*";
}

void TstDataBase::unreadableHistoryIsNamed()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    const QString kept = hisPath() + ".kept";
    QVERIFY(QFile::rename(hisPath(), kept));
    if (file == "other") {
        QVERIFY(makeHistory(hisPath(), 0));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
            db.setDatabaseName(hisPath());
            QVERIFY(db.open());
            // The file stays a proper database that opens, so the failure comes from the query.
            // The query object is a temporary and is gone before the connection is removed.
            QVERIFY(QSqlQuery(db).exec("DROP TABLE dev1"));
        }
        QSqlDatabase::removeDatabase("fixture");
    } else {
        // Closed at the end of this block, so the bytes are on disk before the plugin reads them.
        QFile out(hisPath());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }

    // Has to be announced before the read, and the test fails if no such warning comes. The path
    // is escaped because its dots would otherwise match any character.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("history of dev1 in %1: %2")
                                                              .arg(QRegularExpression::escape(hisPath()), reason)));
    QList<QStringList> rows;
    int count = -1;
    const int pages = readPage(2, 1, 9, rows, count);
    QFile::remove(hisPath());
    QVERIFY(QFile::rename(kept, hisPath()));
    QCOMPARE(pages, 0);
    QVERIFY(rows.isEmpty());
}

void TstDataBase::namedConnections()
{
    QSqlDatabase db;
    const QString missing = QDir::current().absoluteFilePath("data/none.db");
    // A failed open must neither create the file nor leave a usable handle in db, and must give a
    // reason in lastError().
    QVERIFY(!m_db->openDataBase(missing, "dev_sqlite", db));
    QVERIFY(!QFile::exists(missing));
    QVERIFY(!db.isValid());
    QVERIFY(!m_db->lastError().isEmpty());

    QVERIFY(m_db->openDataBase(hisPath(), "dev_sqlite", db));
    QVERIFY(db.isOpen());
    QCOMPARE(db.connectionName(), QStringLiteral("dev_sqlite"));
    QVERIFY(m_db->setDataBase(db, 2, 0));
    QVERIFY(m_db->isOpen());

    // Opening the same name again keeps the connection other handles refer to.
    QSqlDatabase again;
    QVERIFY(m_db->openDataBase(hisPath(), "dev_sqlite", again));
    QVERIFY(db.isOpen());
    QSqlQuery q(db);
    // Asked through the first handle after the second open, to show that its connection still
    // works.
    QVERIFY(q.exec("SELECT COUNT(*) FROM dev1") && q.next());
    QCOMPARE(q.value(0).toInt(), kRecords);
    // Ends the SELECT so that no statement is active when the connection is closed.
    q.finish();

    m_db->closeDataBase();
    // Copies of a QSqlDatabase share one connection, so closing it in the plugin closes it for db
    // as well.
    QVERIFY(!db.isOpen());
    QVERIFY(!m_db->isOpen());
    // A handle made without a connection is invalid and must be refused.
    QSqlDatabase closed;
    QVERIFY(!m_db->setDataBase(closed, 2, 0));
}

QTEST_GUILESS_MAIN(TstDataBase)
#include "tst_database.moc"
