/*
 * Exercises MySqlite against real SQLite files in a data folder under the working directory, then
 * the shared record database that is reached through recordDb(). The folder is emptied before a
 * test and leftover connections are dropped after it, so one test does not lean on what another
 * stored. The usual path is to open with mode 3, create dev1, write through the wrapper and read
 * the table back with rowsOf or columnsOf. Many refusals are checked twice, by the false return
 * and by the stored data being unchanged. Connections are global to the process and keyed by file
 * path, so closing one object affects others of the same name.
 */
#include <QtTest>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include "MySqlite.h"
#include "RecordDb.h"
#include "sqltables.h"

using Fixture::rowsOf;

namespace {

// The path is relative, so the test writes under its working directory. It also serves as the
// connection name that QSqlDatabase knows.
const QString kFile = QStringLiteral("data/test.db");

// The column names come from the model's record, which describes the fields even when the select
// returns no rows, so an empty table works too. A refused select gives an empty list.
QStringList columnsOf(MySqlite &db, const QString &table)
{
    QSqlQueryModel model;
    QStringList names;
    if (db.selectTable(table, QString(), {}, &model)) {
        const QSqlRecord r = model.record();
        for (int i = 0; i < r.count(); ++i)
            names << r.fieldName(i);
    }
    return names;
}

// createTable puts an id column in front of the two named here, so a row of dev1 takes three
// values: id, name and v. Passing a null QVariant first lets SQLite number the row.
bool makeDevTable(MySqlite &db)
{
    return db.createTable(QStringLiteral("dev1"), {QStringLiteral("name text"), QStringLiteral("v int")});
}

} // namespace

class TstMySqlite : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyNameNeverOpens();
    void instancesOfOneNameShareAConnection();
    void openModes();
    void createTableColumnsAndExisting();
    void insertLineBindsValues();
    void insertLines();
    void replaceLinesIsAllOrNothing();
    void selectUpdateDeleteWithBinds();
    void clearAndDropTable();
    void tableNames_data();
    void tableNames();
    void refusedNamesTouchNothing();
    void copyTableFromOtherDb();
    void recordDatabase();
};

// Qt Test calls this before each test function and each data row. The folder has to be made again
// after the removal because SQLite creates a missing file but not a missing folder.
void TstMySqlite::init()
{
    QDir().mkpath(QStringLiteral("data"));
    QDir(QStringLiteral("data")).removeRecursively();
    QDir().mkpath(QStringLiteral("data"));
}

// A failed check returns from the test at once and skips its closeDb(), so connections that are
// still registered are removed here. connectionNames() returns a copy, which makes removing inside
// the loop possible.
void TstMySqlite::cleanup()
{
    for (const QString &name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
}

// Without a name there is no file to open, and the statements must then fail quietly: false from
// the writers, an empty list from getTables(). hislog is an accepted table name, so the refusals
// come from the closed database and not from the name check.
void TstMySqlite::emptyNameNeverOpens()
{
    MySqlite db;
    QVERIFY(!db.openDb(3));
    QVERIFY(!db.isOpen());
    // A failed open must not leave a registered connection behind.
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    QVERIFY(!db.insertLine(QStringLiteral("hislog"), {QVariant(), 1}));
    QVERIFY(!db.createTable(QStringLiteral("hislog"), {QStringLiteral("v int")}));
    QVERIFY(!db.isTableExist(QStringLiteral("hislog")));
    QVERIFY(db.getTables().isEmpty());
}

// Both objects use the path as connection name, so a table made through one is visible through the
// other at once.
void TstMySqlite::instancesOfOneNameShareAConnection()
{
    MySqlite first(kFile);
    MySqlite second(kFile);
    QVERIFY(first.openDb(3));
    QVERIFY(second.openDb(3));
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList{kFile});
    QVERIFY(makeDevTable(first));
    QVERIFY(second.isTableExist(QStringLiteral("dev1")));
    QVERIFY(second.insertLine(QStringLiteral("dev1"), {QVariant(), "a", 1}));

    // Closing removes the shared connection from QSqlDatabase, not just this object's hold on it.
    first.closeDb();
    QVERIFY(!QSqlDatabase::contains(kFile));
    QVERIFY(second.isOpen()); // it cannot know, so its statements fail instead
    QVERIFY(!second.insertLine(QStringLiteral("dev1"), {QVariant(), "b", 2}));
    second.closeDb();
}

// Mode 3 creates the file and allows writing. Mode 1 needs an existing file, can read it and
// refuses writes.
void TstMySqlite::openModes()
{
    MySqlite db(kFile);
    // Opening with mode 1 must not create an empty file as a side effect, which the next line
    // checks.
    QVERIFY(!db.openDb(1));
    QVERIFY(!QFile::exists(kFile));
    db.closeDb();

    QVERIFY(db.openDb(3));
    QVERIFY(QFile::exists(kFile));
    QVERIFY(makeDevTable(db));
    db.closeDb();
    QVERIFY(!db.isOpen());

    QVERIFY(db.openDb(1));
    QVERIFY(db.isTableExist(QStringLiteral("dev1")));
    // The row has the right number of values and the table exists, so the mode alone makes this
    // insert fail.
    QVERIFY(!db.insertLine(QStringLiteral("dev1"), {QVariant(), "a", 1}));
    db.closeDb();

    // The file could be created but its folder does not exist, so even mode 3 fails.
    MySqlite noFolder(QStringLiteral("missing/test.db"));
    QVERIFY(!noFolder.openDb(3));
    noFolder.closeDb();
}

void TstMySqlite::createTableColumnsAndExisting()
{
    MySqlite db(kFile);
    QVERIFY(db.openDb(3));
    QVERIFY(db.createTable(QStringLiteral("hislog"),
                           {QStringLiteral("devType int"), QStringLiteral("hisStrId int"), QStringLiteral("def text")}));
    QCOMPARE(columnsOf(db, QStringLiteral("hislog")),
             (QStringList{"id", "devType", "hisStrId", "def"}));
    QVERIFY(db.insertLine(QStringLiteral("hislog"), {QVariant(), 1, 2, "x"}));

    // Creating a table that exists returns false and must leave its columns and its one row as
    // they were.
    QVERIFY(!db.createTable(QStringLiteral("hislog"), {QStringLiteral("other int")}));
    QCOMPARE(columnsOf(db, QStringLiteral("hislog")), (QStringList{"id", "devType", "hisStrId", "def"}));
    QCOMPARE(rowsOf(db, QStringLiteral("hislog")).size(), 1);

    // A column definition is a name and a type, nothing more.
    QVERIFY(!db.createTable(QStringLiteral("devData"), {QStringLiteral("v int); drop table hislog; --")}));
    // The refused definition created no devData, and the drop hidden in it did not run against
    // hislog.
    QVERIFY(!db.isTableExist(QStringLiteral("devData")));
    QVERIFY(db.isTableExist(QStringLiteral("hislog")));
    db.closeDb();
}

void TstMySqlite::insertLineBindsValues()
{
    MySqlite db(kFile);
    QVERIFY(db.openDb(3));
    QVERIFY(makeDevTable(db));
    // The text has a single quote, double quotes and a closing bracket followed by a second
    // statement. It comes back unchanged only if it is bound as a value and not pasted into the
    // SQL.
    const QString tricky = QStringLiteral("it's \"quoted\"'); drop table dev1; --");
    QVERIFY(db.insertLine(QStringLiteral("dev1"), {QVariant(), tricky, 7}));
    QVERIFY(db.insertLine(QStringLiteral("dev1"), {QVariant(), QStringLiteral("O'Neil"), 8}));
    const QList<QVariantList> rows = rowsOf(db, QStringLiteral("dev1"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0), (QVariantList{1, tricky, 7})); // NULL filled the auto-increment id
    QCOMPARE(rows.at(1), (QVariantList{2, "O'Neil", 8}));
    // Two values for three columns are refused, and so is an empty row.
    QVERIFY(!db.insertLine(QStringLiteral("dev1"), {QVariant(), "too few"}));
    QVERIFY(!db.insertLine(QStringLiteral("dev1"), {}));
    db.closeDb();
}

void TstMySqlite::insertLines()
{
    MySqlite db(kFile);
    QVERIFY(db.openDb(3));
    QVERIFY(!db.insertLines(QStringLiteral("dev1"), {{QVariant(), "a", 1}})); // no table yet
    QVERIFY(makeDevTable(db));
    // An empty list counts as a failure, not as a successful insert of nothing.
    QVERIFY(!db.insertLines(QStringLiteral("dev1"), {}));

    // The 300 rows each carry a quote in the name, so the batch also depends on binding.
    QList<QVariantList> many;
    for (int i = 0; i < 300; ++i)
        many << QVariantList{QVariant(), QStringLiteral("row'%1").arg(i), i};
    QVERIFY(db.insertLines(QStringLiteral("dev1"), many));
    QCOMPARE(rowsOf(db, QStringLiteral("dev1")).size(), 300);
    QVERIFY(db.clearTable(QStringLiteral("dev1")));

    // A bad second row stops the run; the first row stays.
    QVERIFY(!db.insertLines(QStringLiteral("dev1"),
                            {{QVariant(), "first", 1}, {QVariant(), "bad"}, {QVariant(), "third", 3}}));
    // The second row has two values for three columns. insertLines stops there without undoing the
    // first row and without trying the third, which leaves one row.
    const QList<QVariantList> rows = rowsOf(db, QStringLiteral("dev1"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).at(1).toString(), QStringLiteral("first"));
    db.closeDb();
}

// Unlike insertLines, replaceLines removes the matching rows and adds the new ones as one unit: a
// failure anywhere brings the old rows back.
void TstMySqlite::replaceLinesIsAllOrNothing()
{
    MySqlite db(kFile);
    QVERIFY(db.openDb(3));
    QVERIFY(makeDevTable(db));
    QVERIFY(db.insertLines(QStringLiteral("dev1"), {{QVariant(), "keep", 1}, {QVariant(), "old", 2}, {QVariant(), "old", 3}}));

    // The condition matches two rows and the first new row is fine, but the second is one value
    // short. Afterwards the table must hold keep, old, old again.
    QVERIFY(!db.replaceLines(QStringLiteral("dev1"), QStringLiteral("name = ?"), {"old"},
                             {{QVariant(), "new", 4}, {QVariant(), "bad"}}));
    QList<QVariantList> rows = rowsOf(db, QStringLiteral("dev1"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(2).at(1).toString(), QStringLiteral("old"));

    QVERIFY(db.replaceLines(QStringLiteral("dev1"), QStringLiteral("name = ?"), {"old"},
                            {{QVariant(), "new", 4}, {QVariant(), "new", 5}}));
    rows = rowsOf(db, QStringLiteral("dev1"));
    // Two rows left and two came in, so the count is 3 before and after. The values below show
    // that the exchange took place.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).at(1).toString(), QStringLiteral("keep"));
    QCOMPARE(rows.at(1).at(2).toInt(), 4);
    QCOMPARE(rows.at(2).at(2).toInt(), 5);
    db.closeDb();
}

// The text arguments differ in form: selectTable takes the whole tail with its own where,
// updateLine takes the assignments followed by where, and deleteLine takes the bare condition.
// Binds fill the question marks from left to right.
void TstMySqlite::selectUpdateDeleteWithBinds()
{
    MySqlite db(kFile);
    QVERIFY(!db.selectTable(QStringLiteral("dev1"), QString(), {}, nullptr)); // not open
    QVERIFY(db.openDb(3));
    QVERIFY(makeDevTable(db));
    QVERIFY(db.insertLines(QStringLiteral("dev1"), {{QVariant(), "a", 1}, {QVariant(), "b", 2}, {QVariant(), "c", 3}}));

    QSqlQueryModel model;
    // Of v = 1, 2, 3 the bind 2 lets two rows through, and the descending order puts c with v = 3
    // first.
    QVERIFY(db.selectTable(QStringLiteral("dev1"), QStringLiteral("where v >= ? order by v desc"), {2}, &model));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.record(0).value("name").toString(), QStringLiteral("c"));

    // Pasted into a condition this text would match every row. Bound, it is a plain name that one
    // row holds.
    const QString quoted = QStringLiteral("b' or '1'='1");
    QVERIFY(db.updateLine(QStringLiteral("dev1"), QStringLiteral("name = ? where v = ?"), {quoted, 2}));
    QVERIFY(db.selectTable(QStringLiteral("dev1"), QStringLiteral("where name = ?"), {quoted}, &model));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.record(0).value("v").toInt(), 2);

    QVERIFY(db.deleteLine(QStringLiteral("dev1"), QStringLiteral("name = ?"), {quoted}));
    QCOMPARE(rowsOf(db, QStringLiteral("dev1")).size(), 2);
    QVERIFY(!db.selectTable(QStringLiteral("dev1"), QStringLiteral("where nosuch = ?"), {1}, &model));
    db.closeDb();
}

// Clearing and dropping both fail on a missing table. Clearing removes the rows but keeps the
// columns, dropping removes the table itself.
void TstMySqlite::clearAndDropTable()
{
    MySqlite db(kFile);
    QVERIFY(db.openDb(3));
    QVERIFY(!db.clearTable(QStringLiteral("dev1")));
    QVERIFY(!db.dropTable(QStringLiteral("dev1")));
    QVERIFY(makeDevTable(db));
    QVERIFY(db.insertLine(QStringLiteral("dev1"), {QVariant(), "a", 1}));
    QVERIFY(db.clearTable(QStringLiteral("dev1")));
    QVERIFY(rowsOf(db, QStringLiteral("dev1")).isEmpty());
    QCOMPARE(columnsOf(db, QStringLiteral("dev1")), (QStringList{"id", "name", "v"}));
    // The filter keeps names that contain dev1, so other tables in the list do not disturb the
    // comparison.
    QCOMPARE(db.getTables().filter(QStringLiteral("dev1")), QStringList{"dev1"});
    QVERIFY(db.dropTable(QStringLiteral("dev1")));
    QVERIFY(!db.isTableExist(QStringLiteral("dev1")));
    db.closeDb();
}

// Accepted are three fixed names in their exact case, devData, and dev followed by digits.
void TstMySqlite::tableNames_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("valid");
    for (const char *name : {"DEVPROTO", "devCfg", "hislog", "devData", "dev0", "dev12"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    // Near misses: dev lacks a number, "dev1 " ends in a space, devproto and HISLOG have the wrong
    // case, tmpdb.dev1 names a schema. The empty name is given the tag "empty" so that its row can
    // be told apart in the output.
    for (const char *name : {"", "dev", "devX", "dev1 ", "devproto", "HISLOG", "sqlite_master",
                             "devCfg; drop table devCfg", "dev-1", "tmpdb.dev1"})
        QTest::newRow(name[0] ? name : "empty") << QString::fromLatin1(name) << false;
}

void TstMySqlite::tableNames()
{
    QFETCH(QString, table);
    QFETCH(bool, valid);
    QCOMPARE(MySqlite::isValidTableName(table), valid);
}

// Table names cannot be bound as values, so a method has to refuse a bad one before it builds its
// SQL.
void TstMySqlite::refusedNamesTouchNothing()
{
    MySqlite db(kFile);
    QVERIFY(db.openDb(3));
    QVERIFY(makeDevTable(db));
    const QString evil = QStringLiteral("dev1; drop table dev1");
    QSqlQueryModel model;
    QVERIFY(!db.createTable(QStringLiteral("other"), {QStringLiteral("v int")}));
    QVERIFY(!db.insertLine(evil, {QVariant(), "a", 1}));
    QVERIFY(!db.selectTable(evil, QString(), {}, &model));
    QVERIFY(!db.clearTable(evil));
    QVERIFY(!db.dropTable(evil));
    QVERIFY(!db.updateLine(evil, QStringLiteral("v = ?"), {1}));
    QVERIFY(db.isTableExist(QStringLiteral("dev1")));
    QVERIFY(!db.isTableExist(QStringLiteral("other")));
    db.closeDb();
}

void TstMySqlite::copyTableFromOtherDb()
{
    // The quote in the path has to survive when the file is attached by name.
    const QString source = QStringLiteral("data/o'brien.db");
    {
        MySqlite src(source);
        QVERIFY(src.openDb(3));
        QVERIFY(makeDevTable(src));
        QVERIFY(src.insertLines(QStringLiteral("dev1"), {{QVariant(), "a", 1}, {QVariant(), "b", 2}, {QVariant(), "c", 3}}));
        src.closeDb();
    }
    MySqlite db(kFile);
    QVERIFY(db.openDb(3));
    QVERIFY(db.createTable(QStringLiteral("dev2"), {QStringLiteral("name text"), QStringLiteral("v int")}));
    // v > 1 picks b and c out of three rows. The id is not among the copied columns, so dev2
    // numbers its rows itself.
    QVERIFY(db.copyTableFromOtherDb(source, QStringLiteral("dev1"), QStringLiteral("dev2"),
                                    {QStringLiteral("name"), QStringLiteral("v")}, QStringLiteral("v > ?"), {1}));
    QList<QVariantList> rows = rowsOf(db, QStringLiteral("dev2"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).at(1).toString(), QStringLiteral("b"));

    // Detached again, so a second copy can attach.
    QVERIFY(db.copyTableFromOtherDb(source, QStringLiteral("dev1"), QStringLiteral("dev2"),
                                    {QStringLiteral("name")}, QStringLiteral("v = ?"), {1}));
    // The condition v = 1 adds the row a to the two already there, which makes 3.
    QCOMPARE(rowsOf(db, QStringLiteral("dev2")).size(), 3);
    // Column names go into the SQL as text and are checked like table names. The copy after this
    // one has a valid table name, dev9, that the source does not contain.
    QVERIFY(!db.copyTableFromOtherDb(source, QStringLiteral("dev1"), QStringLiteral("dev2"),
                                     {QStringLiteral("name) select sql from sqlite_master --")},
                                     QStringLiteral("1 = ?"), {1}));
    QVERIFY(!db.copyTableFromOtherDb(source, QStringLiteral("dev9"), QStringLiteral("dev2"),
                                     {QStringLiteral("name")}, QStringLiteral("1 = ?"), {1}));
    QCOMPARE(rowsOf(db, QStringLiteral("dev2")).size(), 3);
    db.closeDb();
}

// recordDb() hands out one shared object, so the reference taken here stays usable through the
// close and the reopening.
void TstMySqlite::recordDatabase()
{
    QVERIFY(!recordDb().isOpen());
    QVERIFY(openRecordDb());
    QVERIFY(openRecordDb()); // a second start finds it open
    MySqlite &db = recordDb();
    QCOMPARE(db.name(), QStringLiteral("data/record.db"));
    QCOMPARE(columnsOf(db, QStringLiteral("hislog")),
             (QStringList{"id", "devType", "devId", "bId", "sts", "almLevel", "nameStrId", "time"}));
    QCOMPARE(columnsOf(db, QStringLiteral("devData")),
             (QStringList{"id", "devType", "devId", "bID", "vNameId", "vUnit", "value", "time"}));
    QVERIFY(db.insertLine(QStringLiteral("hislog"), {QVariant(), 2, 0, 1, 1, 3, 500, 1700000000}));
    QVERIFY(db.insertLine(QStringLiteral("devData"), {QVariant(), 2, 0, 1, 300, 4, "230.5", 1700000000}));
    // Index 6 is the value column, and the text 230.5 must read back as that number.
    QCOMPARE(rowsOf(db, QStringLiteral("devData")).at(0).at(6).toDouble(), 230.5);
    closeRecordDb();
    QVERIFY(!recordDb().isOpen());
    QVERIFY(!db.insertLine(QStringLiteral("hislog"), {QVariant(), 2, 0, 1, 1, 3, 500, 1}));

    // Reopened, the rows of the run before are still there.
    QVERIFY(openRecordDb());
    // One row: the insert made before closing was stored, and the one tried while closed left
    // nothing.
    QCOMPARE(rowsOf(db, QStringLiteral("hislog")).size(), 1);
    closeRecordDb();
}

// This main creates no GUI application, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstMySqlite)
#include "tst_mysqlite.moc"
