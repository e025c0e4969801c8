/*
 * Loads the protocol plugin with QPluginLoader and checks the map it builds from a small SQLite
 * fixture. initTestCase creates the fixture and resolves the plugin once; the test functions share
 * that instance and the connection, so each begins with its own loadProtocol call, which replaces
 * what an earlier one left. Results are read through getAllProtocol, and groups are recognised by
 * their f1 number. The last test function closes the shared connection and has to open it again.
 */
#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include "ProtocolInterface.h"

namespace {

const char kConn[] = "proto_fixture";

// The group tables of cfg/proto.db, as the configuration generator writes them.
const char *kSchema[] = {
    "CREATE TABLE PROTOGROUP (devType INTEGER NOT NULL, proto INTEGER NOT NULL, entry TEXT NOT NULL, "
    "pos INTEGER NOT NULL, f0 INTEGER NOT NULL, f1 INTEGER NOT NULL, f2 INTEGER NOT NULL, "
    "f3 INTEGER NOT NULL, f4 INTEGER NOT NULL, f5 INTEGER NOT NULL, f6 INTEGER NOT NULL, "
    "f7 INTEGER NOT NULL, f8 INTEGER NOT NULL, f9 INTEGER NOT NULL, PRIMARY KEY (devType, proto, entry, pos))",
    "CREATE TABLE PROTOPARA (devType INTEGER NOT NULL, proto INTEGER NOT NULL, entry TEXT NOT NULL, "
    "pos INTEGER NOT NULL, idx INTEGER NOT NULL, auxText1 TEXT NOT NULL, auxInt1 INTEGER NOT NULL, "
    "auxInt2 INTEGER NOT NULL, varID INTEGER NOT NULL, auxText2 TEXT NOT NULL, nameWord INTEGER NOT NULL, "
    "auxInt3 INTEGER NOT NULL, unitWord INTEGER NOT NULL, editType INTEGER NOT NULL, items TEXT NOT NULL, "
    "maxValue REAL NOT NULL, minValue REAL NOT NULL, auxInt4 INTEGER NOT NULL, nameIndex INTEGER NOT NULL, "
    "auxFloat1 REAL NOT NULL, value TEXT NOT NULL, auxText3 TEXT NOT NULL, "
    "PRIMARY KEY (devType, proto, entry, pos, idx))",
};

// Values bind to the question marks by position, so their order must follow the SQL text. False
// means that either the prepare or the execution failed.
bool exec(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

// A group's f1 is 100 * (proto) + 10 * (position) + (1 para, 2 set), so every group names itself.
bool addGroup(QSqlDatabase &db, int proto, const QString &entry, int pos, int f9)
{
    // For example, proto 2, set, position 3 gives 200 + 30 + 2 = 232. Positions must stay below 10
    // to keep the numbers unique.
    const int f1 = 100 * proto + 10 * pos + (entry == "para" ? 1 : 2);
    return exec(db, "INSERT INTO PROTOGROUP VALUES (2, ?, ?, ?, 7, ?, 0, 0, 3, 0, 0, 11, 0, ?)",
                {proto, entry, pos, f1, f9});
}

// The values fixed in the SQL are compared field by field in parametersInOrderWithAllFields, so
// the two must change together.
bool addPara(QSqlDatabase &db, int proto, const QString &entry, int pos, int idx, int varID)
{
    return exec(db, "INSERT INTO PROTOPARA VALUES (2, ?, ?, ?, ?, 'a1', 1, 2, ?, 'a2', 4005, 3, 4010, 4, "
                    "'2289,2290', 99.5, -5, 5, 6, 1.5, '', 'a3')",
                {proto, entry, pos, idx, varID});
}

// Model 2: para groups 0..2 (the last one for level 4 only), set groups 0..3 for levels 3, 0, 2, 4.
// Model 3: only set group 0. Model 0: nothing.
bool makeFixture(QSqlDatabase &db)
{
    for (const char *sql : kSchema) {
        if (!exec(db, sql))
            return false;
    }
    // The last argument is f9, the level a set group needs. These levels do not rise with
    // position: level 2 drops set position 0 (needs 3) but keeps 1 and 2, so an index in a
    // filtered list need not be the position.
    bool ok = addGroup(db, 2, "para", 0, 0) && addGroup(db, 2, "para", 1, 3) && addGroup(db, 2, "para", 2, 4)
        && addGroup(db, 2, "set", 0, 3) && addGroup(db, 2, "set", 1, 0) && addGroup(db, 2, "set", 2, 2)
        && addGroup(db, 2, "set", 3, 4) && addGroup(db, 3, "set", 0, 1);
    // Parameters stored out of order: each group lists them by idx.
    ok = ok && addPara(db, 2, "para", 1, 1, 10051) && addPara(db, 2, "para", 1, 0, 10050)
        && addPara(db, 2, "set", 2, 0, 20031) && addPara(db, 2, "set", 3, 0, 20024)
        && addPara(db, 3, "set", 0, 0, 20014);
    return ok;
}

QList<int> names(const QList<GroupStruct> &groups)
{
    QList<int> f1;
    for (const GroupStruct &g : groups)
        f1.append(g.f1);
    return f1;
}

} // namespace

class TstProtocol : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rightsFilterSetOnly_data();
    void rightsFilterSetOnly();
    void parametersInOrderWithAllFields();
    void referenceStableAndMissingAbsent();
    void unreadableDatabaseLeavesNothing();

private:
    QPluginLoader m_loader;
    ProtocolInterface *m_protocol = nullptr;
    QSqlDatabase m_db;
    QSet<DevProtoKey> m_keys{{2, 0}, {2, 1}, {2, 2}, {2, 3}};
};

void TstProtocol::initTestCase()
{
    const QString path = QDir::current().absoluteFilePath("proto.db");
    // A file left by an earlier run would make CREATE TABLE fail.
    QFile::remove(path);
    m_db = QSqlDatabase::addDatabase("QSQLITE", kConn);
    m_db.setDatabaseName(path);
    QVERIFY(m_db.open());
    QVERIFY(makeFixture(m_db));

    m_loader.setFileName(QStringLiteral(UPS_APP_DIR "/libprotocol.so"));
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
    QCOMPARE(m_loader.metaData().value("IID").toString(), QStringLiteral("ProtocolInterface.Plugin.InterfacePlugin"));
    // The cast gives null when the instance is missing or lacks the interface, so the check below
    // must come before the first call.
    m_protocol = qobject_cast<ProtocolInterface *>(m_loader.instance());
    QVERIFY(m_protocol);
    QVERIFY(m_protocol->getAllProtocol().isEmpty());
}

void TstProtocol::cleanupTestCase()
{
    m_db.close();
    // removeDatabase needs every handle on the connection gone, so the member is replaced with a
    // default one first. Otherwise Qt warns that the connection is still in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(kConn);
}

void TstProtocol::rightsFilterSetOnly_data()
{
    QTest::addColumn<int>("auth");
    QTest::addColumn<QList<int>>("set");

    // By f9, 202 needs level 3, 212 level 0, 222 level 2 and 232 level 4. A group appears when
    // auth is at least that number, hence -1 sees none.
    QTest::newRow("engineer sees every set group") << 4 << QList<int>{202, 212, 222, 232};
    QTest::newRow("factory") << 3 << QList<int>{202, 212, 222};
    QTest::newRow("service") << 2 << QList<int>{212, 222};
    QTest::newRow("user") << 0 << QList<int>{212};
    QTest::newRow("logged out") << -1 << QList<int>{};
}

void TstProtocol::rightsFilterSetOnly()
{
    QFETCH(int, auth);
    QFETCH(QList<int>, set);

    QVERIFY(m_protocol->loadProtocol(m_keys, &m_db, auth));
    // value() returns an empty default for a missing key, so an absent "set" entry and an empty
    // list compare alike.
    const auto model2 = m_protocol->getAllProtocol().value({2, 2});
    QCOMPARE(names(model2.value("set")), set);
    // The data views read "para" by position: every group, whatever the level.
    QCOMPARE(names(model2.value("para")), (QList<int>{201, 211, 221}));
}

void TstProtocol::parametersInOrderWithAllFields()
{
    QVERIFY(m_protocol->loadProtocol(m_keys, &m_db, 4));
    const QList<GroupStruct> para = m_protocol->getAllProtocol().value({2, 2}).value("para");
    QCOMPARE(para.size(), 3);
    QVERIFY(para.at(0).paras.isEmpty());
    const GroupStruct &g = para.at(1);
    QCOMPARE(g.f0, 7);
    QCOMPARE(g.f4, 3);
    QCOMPARE(g.f7, 11);
    QCOMPARE(g.f9, 3);
    QCOMPARE(g.paras.size(), 2);
    QCOMPARE(g.paras.at(0).varID, 10050);
    QCOMPARE(g.paras.at(1).varID, 10051);

    const ParaStruct &p = g.paras.at(0);
    QCOMPARE(p.auxText1, QStringLiteral("a1"));
    QCOMPARE(p.auxInt1, 1);
    QCOMPARE(p.auxInt2, 2);
    QCOMPARE(p.auxText2, QStringLiteral("a2"));
    QCOMPARE(p.nameWord, 4005);
    QCOMPARE(p.auxInt3, 3);
    QCOMPARE(p.unitWord, 4010);
    QCOMPARE(p.editType, 4);
    QCOMPARE(p.items, (QList<qint32>{2289, 2290}));
    QCOMPARE(p.maxValue, 99.5f);
    QCOMPARE(p.minValue, -5.0f);
    QCOMPARE(p.auxInt4, 5);
    QCOMPARE(p.nameIndex, 6);
    QCOMPARE(p.auxFloat1, 1.5f);
    // A null and an empty QString compare equal, so either passes for the stored empty text.
    QCOMPARE(p.value, QString());
    QCOMPARE(p.auxText3, QStringLiteral("a3"));

    const QList<GroupStruct> set = m_protocol->getAllProtocol().value({2, 2}).value("set");
    // Level 4 keeps all four set groups, so index 2 is position 2 here; at level 2 the same group
    // would be at index 1.
    QCOMPARE(set.at(2).paras.size(), 1);
    QCOMPARE(set.at(2).paras.at(0).varID, 20031);
}

void TstProtocol::referenceStableAndMissingAbsent()
{
    QVERIFY(m_protocol->loadProtocol(m_keys, &m_db, 4));
    // Held by reference across the later loads, so map shows each new result without being fetched
    // again.
    ProtocolMap &map = m_protocol->getAllProtocol();
    QCOMPARE(map.keys(), (QList<DevProtoKey>{{2, 2}, {2, 3}}));   // models without groups are absent
    QVERIFY(!map.value({2, 3}).contains("para"));
    QCOMPARE(names(map.value({2, 3}).value("set")), QList<int>{302});

    QSet<DevProtoKey> one{{2, 3}};
    QVERIFY(m_protocol->loadProtocol(one, &m_db, 4));
    QCOMPARE(&m_protocol->getAllProtocol(), &map);
    QCOMPARE(map.keys(), (QList<DevProtoKey>{{2, 3}}));   // only the keys asked for
    // Level 0 is below the group's f9 of 1. The load still returns true: an empty result is not a
    // failure.
    QVERIFY(m_protocol->loadProtocol(one, &m_db, 0));
    QVERIFY(map.isEmpty());                               // its one set group needs level 1

    QVERIFY(m_protocol->loadProtocol(m_keys, &m_db, 3));
    QCOMPARE(&m_protocol->getAllProtocol(), &map);
    QCOMPARE(names(map.value({2, 2}).value("set")), (QList<int>{202, 212, 222}));
}

void TstProtocol::unreadableDatabaseLeavesNothing()
{
    QVERIFY(m_protocol->loadProtocol(m_keys, &m_db, 4));
    ProtocolMap &map = m_protocol->getAllProtocol();
    QVERIFY(!map.isEmpty());

    QVERIFY(!m_protocol->loadProtocol(m_keys, nullptr, 4));
    QVERIFY(map.isEmpty());

    // Fills the map again, so the next emptiness check cannot pass on what the null database call
    // left.
    QVERIFY(m_protocol->loadProtocol(m_keys, &m_db, 4));
    // This database opens without error but has no group tables, so the failure comes from reading
    // them.
    QSqlDatabase empty = QSqlDatabase::addDatabase("QSQLITE", "no_tables");
    empty.setDatabaseName(":memory:");
    QVERIFY(empty.open());
    QVERIFY(!m_protocol->loadProtocol(m_keys, &empty, 4));
    QVERIFY(map.isEmpty());   // nothing of the earlier load stays
    empty.close();
    empty = QSqlDatabase();
    QSqlDatabase::removeDatabase("no_tables");

    // Handles with one name share one connection, so closing this one closes m_db too; false keeps
    // database() from opening it.
    QSqlDatabase closed = QSqlDatabase::database(kConn, false);
    closed.close();
    QVERIFY(!m_protocol->loadProtocol(m_keys, &closed, 4));
    QVERIFY(map.isEmpty());
    QVERIFY(m_db.open());
}

QTEST_GUILESS_MAIN(TstProtocol)
#include "tst_protocol.moc"
