/*
 * Wraps one SQLite connection, registered with Qt under the file's own name, so objects with the
 * same name share it. openDb has to succeed before the table calls work; they pass through
 * usable(), which admits only names of a fixed pattern, as a table name cannot be bound. Values
 * are bound in runQuery, which also fetches the reason of a failure for lastError(). Conditions
 * and clauses go into the statement as given, so data in them belongs in the binds.
 */
#include "MySqlite.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

// The category starts at critical, so the debug lines below show only when a logging rule enables
// them.
Q_LOGGING_CATEGORY(lcSqlite, "main.sqlite", QtCriticalMsg)

namespace {

const char *boolText(bool ok)
{
    return ok ? "true" : "false";
}

bool isIdentifier(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(text).hasMatch();
}

// A column definition is a name and an optional type made of words ("vId int", "def text").
bool isColumnDef(const QString &text)
{
    // A definition goes into "alter table" as text, so punctuation such as brackets, commas or
    // quotes is refused.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*( [A-Za-z]+)*$"));
    return pattern.match(text).hasMatch();
}

QString placeholders(int count)
{
    QStringList marks;
    // One mark for each value to bind: 3 gives "?, ?, ?".
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

bool runQuery(QSqlQuery &query, const QString &statement, const QVariantList &binds, QString *error)
{
    qCDebug(lcSqlite) << statement;
    bool ok = query.prepare(statement);
    if (ok) {
        for (const QVariant &value : binds)
            query.addBindValue(value);
        ok = query.exec();
    }
    // Written only on failure, so after a success lastError() can still hold an older reason.
    if (!ok)
        *error = query.lastError().text();
    return ok;
}

} // namespace

MySqlite::MySqlite(QObject *parent)
    : QObject(parent)
{
}

MySqlite::MySqlite(const QString &name, QObject *parent)
    : QObject(parent), m_name(name)
{
}

MySqlite::~MySqlite() = default;

QString MySqlite::name() const
{
    return m_name;
}

bool MySqlite::isOpen() const
{
    return m_open;
}

QString MySqlite::lastError() const
{
    return m_lastError;
}

bool MySqlite::openDb(int mode)
{
    if (m_name.isEmpty()) {
        m_open = false;
        return false;
    }
    QSqlDatabase db;
    if (QSqlDatabase::contains(m_name)) {
        qCDebug(lcSqlite) << m_name << " connect already existed!";
        // database() also tries to open a registered connection. An object that finds it open
        // shares it as it was opened, whatever its own mode.
        db = QSqlDatabase::database(m_name);
    } else {
        qCDebug(lcSqlite) << m_name << " connect not existed add it!";
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    }
    // Has to be set before open(), which reads the options. In read-only mode a missing file is an
    // error instead of being created empty.
    if (mode != 3)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (db.isValid() && !db.isOpen()) {
        db.setDatabaseName(m_name);
        db.open();
    }
    m_open = db.isOpen();
    if (!m_open)
        m_lastError = db.lastError().text();
    qCDebug(lcSqlite) << m_name << " open " << boolText(m_open);
    return m_open;
}

void MySqlite::closeDb()
{
    qCDebug(lcSqlite) << "close " << m_name;
    if (!m_name.isEmpty() && QSqlDatabase::contains(m_name)) {
        {
            // The false keeps database() from opening the connection just to close it. The inner
            // block ends the life of db before removeDatabase, which must not run while a handle
            // to the connection is in use.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    m_open = false;
}

bool MySqlite::isValidTableName(const QString &table)
{
    // The whole name has to match: dev12 passes, dev and dev12x do not.
    static const QRegularExpression pattern(
        QStringLiteral("^(DEVPROTO|devCfg|hislog|devData|dev[0-9]+)$"));
    return pattern.match(table).hasMatch();
}

bool MySqlite::usable(const QString &table)
{
    if (!isValidTableName(table)) {
        qCDebug(lcSqlite) << "table name refused" << table;
        m_lastError = QStringLiteral("table name refused");
        return false;
    }
    if (!m_open)
        m_lastError = QStringLiteral("not open");
    return m_open;
}

bool MySqlite::exec(const QString &statement, const QVariantList &binds)
{
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    return runQuery(query, statement, binds, &m_lastError);
}

bool MySqlite::insertLine(const QString &table, const QVariantList &values)
{
    // The statement names no columns, so values needs one entry per column in table order. In a
    // table made by createTable the first is id, where a null lets SQLite number the row.
    bool ok = usable(table) && !values.isEmpty()
        && exec(QStringLiteral("insert into %1 values (%2);").arg(table, placeholders(values.size())),
                values);
    qCDebug(lcSqlite) << "insertLine " << boolText(ok);
    return ok;
}

bool MySqlite::insertLines(const QString &table, const QList<QVariantList> &rows)
{
    if (!usable(table) || !isTableExist(table))
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    // One transaction for all rows spares SQLite a disk sync per row.
    db.transaction();
    // Starts as false, so an empty rows reports false.
    bool ok = false;
    for (const QVariantList &row : rows) {
        ok = !row.isEmpty()
            && exec(QStringLiteral("insert into %1 values (%2);").arg(table, placeholders(row.size())), row);
        if (!ok)
            break;
    }
    // Also reached after a failed row: the rows before it are kept, unlike in replaceLines.
    db.commit();
    qCDebug(lcSqlite) << "table " << table << "create " << boolText(ok);
    return ok;
}

bool MySqlite::replaceLines(const QString &table, const QString &where, const QVariantList &whereBinds,
                            const QList<QVariantList> &rows)
{
    if (!usable(table) || !isTableExist(table))
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.transaction()) {
        m_lastError = db.lastError().text();
        return false;
    }
    // Delete and inserts share the transaction, so a failing row brings the old lines back. With
    // empty rows this is a plain delete and counts as success.
    bool ok = exec(QStringLiteral("delete from %1 where %2").arg(table, where), whereBinds);
    for (int i = 0; ok && i < rows.size(); ++i) {
        ok = !rows.at(i).isEmpty()
            && exec(QStringLiteral("insert into %1 values (%2);").arg(table, placeholders(rows.at(i).size())),
                    rows.at(i));
    }
    // A failed commit can leave the transaction open, so it goes on to the rollback as well.
    if (ok && !db.commit()) {
        m_lastError = db.lastError().text();
        ok = false;
    }
    if (!ok)
        db.rollback();
    qCDebug(lcSqlite) << "replaceLines " << table << boolText(ok);
    return ok;
}

bool MySqlite::deleteLine(const QString &table, const QString &where, const QVariantList &binds)
{
    // where must not be empty, or the statement ends in a bare "where" and fails; clearTable is
    // the call that removes all rows.
    bool ok = usable(table) && exec(QStringLiteral("delete from %1 where %2").arg(table, where), binds);
    qCDebug(lcSqlite) << "deleteLine " << boolText(ok);
    return ok;
}

bool MySqlite::selectTable(const QString &table, const QString &condition, const QVariantList &binds,
                           QSqlQueryModel *model)
{
    bool ok = false;
    if (usable(table) && model) {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        // condition is the whole tail of the statement and brings its own "where" or "order by";
        // an empty one selects each row.
        ok = runQuery(query, QStringLiteral("select * from %1 %2").arg(table, condition), binds, &m_lastError);
        if (ok) {
            model->setQuery(query);
            // The model loads its rows in blocks, as the SQLite driver does not report a result's
            // size. Fetching to the end makes rowCount() the full count.
            while (model->canFetchMore())
                model->fetchMore();
        }
    }
    qCDebug(lcSqlite) << "selectTable " << boolText(ok);
    return ok;
}

bool MySqlite::updateLine(const QString &table, const QString &clause, const QVariantList &binds)
{
    // clause holds the assignments and, where wanted, its own "where"; without one the whole table
    // is changed.
    return usable(table) && exec(QStringLiteral("update %1 set %2").arg(table, clause), binds);
}

bool MySqlite::copyTableFromOtherDb(const QString &file, const QString &sourceTable,
                                    const QString &targetTable, const QStringList &columns,
                                    const QString &where, const QVariantList &binds)
{
    bool ok = false;
    bool columnsOk = !columns.isEmpty();
    for (const QString &column : columns)
        columnsOk = columnsOk && isIdentifier(column);
    if (usable(sourceTable) && usable(targetTable) && columnsOk) {
        // "attach" takes an expression, so the file name can be bound, unlike the table and column
        // names.
        if (!exec(QStringLiteral("attach ? as tmpdb"), {file})) {
            qCDebug(lcSqlite) << "attach fail";
        } else {
            // The one list serves both sides, so a column is copied to the column of the same
            // name. A list without id lets the target number its new rows.
            const QString list = columns.join(QStringLiteral(", "));
            ok = exec(QStringLiteral("insert into %1(%2) select %2 from tmpdb.%3 where %4")
                          .arg(targetTable, list, sourceTable, where),
                      binds);
        }
        exec(QStringLiteral("detach database tmpdb"), {});
    }
    qCDebug(lcSqlite) << "copyTableFromOtherDb " << boolText(ok);
    return ok;
}

bool MySqlite::tableNames(QStringList *names)
{
    if (!m_open)
        return false;
    // Read here, not through the driver's list, which drops the reason a file cannot be read.
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    if (!runQuery(query, QStringLiteral("select name from sqlite_master where type = 'table'"), {}, &m_lastError))
        return false;
    while (query.next())
        names->append(query.value(0).toString());
    return true;
}

QStringList MySqlite::getTables()
{
    QStringList names;
    tableNames(&names);
    return names;
}

bool MySqlite::isTableExist(const QString &table)
{
    QStringList names;
    // Ends here so that a failed read keeps its own reason in lastError() and is not reported as a
    // missing table.
    if (!tableNames(&names))
        return false;
    if (names.contains(table, Qt::CaseSensitive))
        return true;
    m_lastError = QStringLiteral("no table %1").arg(table);
    return false;
}

QStringList MySqlite::columns(const QString &table)
{
    QStringList names;
    if (!usable(table))
        return names;
    const QSqlRecord record = QSqlDatabase::database(m_name, false).record(table);
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}

QString MySqlite::integrityProblem()
{
    if (!m_open)
        return QStringLiteral("not open");
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    // quick_check leaves out comparing the indexes with their tables, which makes it faster than
    // integrity_check.
    if (!runQuery(query, QStringLiteral("PRAGMA quick_check"), {}, &m_lastError))
        return m_lastError;
    if (!query.next())
        return QStringLiteral("quick_check gave no result");
    const QString report = query.value(0).toString();
    if (report == QLatin1String("ok"))
        return QString();
    // The first finding on one line, without the "*** in database main ***" heading.
    const QStringList lines = report.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("***")))
            return line;
    }
    // Only headings were found. They are returned on one line, since an empty text would mean that
    // there is no problem.
    return report.simplified();
}

bool MySqlite::createTable(const QString &table, const QStringList &columnDefs)
{
    // Checked in full before the first statement, so a refused definition leaves no half-made
    // table.
    for (const QString &def : columnDefs) {
        if (!isColumnDef(def)) {
            qCDebug(lcSqlite) << "column definition refused" << def;
            return false;
        }
    }
    if (!usable(table) || isTableExist(table))
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    db.transaction();
    // Autoincrement keeps the ids of deleted rows from being used again. The other columns follow
    // in the order of columnDefs, which is the order insertLine expects its values in.
    const bool ok = exec(QStringLiteral("create table %1(id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT)").arg(table), {});
    if (ok) {
        for (const QString &def : columnDefs)
            exec(QStringLiteral("alter table %1 add %2").arg(table, def), {});
    }
    db.commit();
    qCDebug(lcSqlite) << "table " << table << "create " << boolText(ok);
    return ok;
}

bool MySqlite::clearTable(const QString &table)
{
    bool ok = false;
    if (usable(table) && isTableExist(table)) {
        qCDebug(lcSqlite) << "delete table " << table << "!";
        // Removes the rows only: columns stay, and an autoincrement id goes on from the highest
        // one used.
        ok = exec(QStringLiteral("delete from %1").arg(table), {});
    }
    qCDebug(lcSqlite) << "delete table " << table << boolText(ok);
    return ok;
}

bool MySqlite::dropTable(const QString &table)
{
    bool ok = false;
    if (usable(table) && isTableExist(table)) {
        qCDebug(lcSqlite) << "drop table " << table << "!";
        // Takes the columns along with the rows, so createTable can build the table anew.
        ok = exec(QStringLiteral("drop table %1").arg(table), {});
    }
    qCDebug(lcSqlite) << "drop table " << table << boolText(ok);
    return ok;
}
