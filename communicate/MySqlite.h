#ifndef MYSQLITE_H
#define MYSQLITE_H

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQueryModel;

// The one way the device data core reaches SQLite. The database name is at once the file path
// (relative to the working directory) and the connection name, so one file has one connection,
// shared by every instance naming it. Use it for one job within one call:
//     MySqlite db(DataFolders::devCfgDb()); db.openDb(3); ...statements...; db.closeDb();
//
// Statements never carry values in their text: clauses hold '?' placeholders and the values
// travel in the binds list, in placeholder order. Table names must match the fixed patterns
// of isValidTableName(); any other name is refused (false) without touching the database.
// Every statement operation returns false when the instance is not open.
class MySqlite : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(MySqlite)

public:
    explicit MySqlite(QObject *parent = nullptr);
    explicit MySqlite(const QString &name, QObject *parent = nullptr);
    ~MySqlite() override;

    QString name() const;
    bool isOpen() const;
    // Why the last open or statement of this instance that failed did so (mostly the driver's
    // text), for the caller's own warning; empty while none failed.
    QString lastError() const;

    // mode 3 opens read-write (a missing file is created when its folder exists); any other
    // mode opens read-only (a missing file fails). An empty name never opens.
    bool openDb(int mode);
    // Closes and removes the connection of this name; other instances of it stop working.
    void closeDb();

    // "DEVPROTO", "devCfg", "hislog", "devData" or "dev" followed by a decimal number.
    static bool isValidTableName(const QString &table);

    // "insert into table values (?, ...)": one placeholder per value; a null QVariant is NULL
    // (which fills an auto-increment id in the first column).
    bool insertLine(const QString &table, const QVariantList &values);
    // All rows in one transaction; stops at the first failing row and keeps the rows before it.
    // False for a missing table, an empty list or any failed row.
    bool insertLines(const QString &table, const QList<QVariantList> &rows);
    // Deletes the rows matching where and inserts rows, all in one transaction; on any failure
    // the transaction is rolled back and the old rows stay.
    bool replaceLines(const QString &table, const QString &where, const QVariantList &whereBinds,
                      const QList<QVariantList> &rows);
    // "delete from table where " where.
    bool deleteLine(const QString &table, const QString &where, const QVariantList &binds = {});
    // "select * from table " condition (may be empty, or a where and an order-by clause). On
    // success the model holds the query with every row fetched; read the rows before closeDb().
    bool selectTable(const QString &table, const QString &condition, const QVariantList &binds,
                     QSqlQueryModel *model);
    // "update table set " clause, the clause carrying its own where part.
    bool updateLine(const QString &table, const QString &clause, const QVariantList &binds);
    // Attaches file as tmpdb, copies the columns of the rows matching where from its
    // sourceTable into targetTable, detaches again.
    bool copyTableFromOtherDb(const QString &file, const QString &sourceTable,
                              const QString &targetTable, const QStringList &columns,
                              const QString &where, const QVariantList &binds = {});
    QStringList getTables();
    bool isTableExist(const QString &table);
    // The column names of table; empty when it is missing or the instance is not open.
    QStringList columns(const QString &table);
    // Runs "PRAGMA quick_check": empty when the file passes, otherwise the check's first report
    // or the driver's error (a file that is no database fails here).
    QString integrityProblem();
    // Creates table with the key column id (auto-increment) followed by columnDefs such as
    // "vId int", in one transaction. False when the table already exists.
    bool createTable(const QString &table, const QStringList &columnDefs);
    // Empties an existing table, keeping its structure.
    bool clearTable(const QString &table);
    bool dropTable(const QString &table);

private:
    bool exec(const QString &statement, const QVariantList &binds);
    bool usable(const QString &table);
    // False, with the reason kept, when the list cannot be read.
    bool tableNames(QStringList *names);

    QString m_name;
    QString m_lastError;
    bool m_open = false;
};

#endif // MYSQLITE_H
