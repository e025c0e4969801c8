/*
 * Checks how ProCfgLoad joins a model's parameters from cfg/proto.db with the values stored for a
 * device in data/devCfg.db. The models are written once, and the device store is deleted before
 * each test, so a load seeds it anew unless the test prepares rows first. Configurations already
 * loaded stay in memory across tests, which is why several tests use a device type of their own. A
 * typical test loads a model, edits stored rows with setStored, loads again, and compares the rows
 * on disk and the parameters in memory separately. The last tests damage either database and check
 * the warning and the recovery.
 */
#include <QtTest>

#include <QDir>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include "MySqlite.h"
#include "ProCfgLoad.h"
#include "protodb.h"

// cfg/proto.db is generated here: a few small models, each to show one rule.
namespace {

// ProCfgLoad uses this same relative path, so the helpers below read and change the very file it
// works on.
const QString kDevCfg = QStringLiteral("data/devCfg.db");

// A model of vIds in that order, their defs (none where missing) and the fields that differ.
Fixture::ProtoModel modelOf(int devType, int protoId, const QList<int> &vIds, const QMap<int, QString> &defs,
                            const QMap<int, QVariantMap> &extras = {})
{
    Fixture::ProtoModel model{devType, protoId, {}};
    for (int vId : vIds) {
        Fixture::ProtoRow row = Fixture::para(vId, 0, defs.value(vId));
        // The extra fields are laid over what para() filled in, so a model lists just the fields
        // that matter to its test.
        const QVariantMap extra = extras.value(vId);
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            row.v.insert(it.key(), it.value());
        model.rows << row;
    }
    return model;
}

// The row's id and device are left out of the comparison: the query fixes the device, and ids
// change when rows are rewritten.
struct CfgRow {
    int vId;
    int aLevel;
    QString def;
    bool operator==(const CfgRow &o) const { return vId == o.vId && aLevel == o.aLevel && def == o.def; }
};

// QCOMPARE finds this overload through the argument's namespace and prints its text on a mismatch.
// Qt Test frees the returned buffer.
char *toString(const CfgRow &r)
{
    return QTest::toString(QStringLiteral("(%1, %2, '%3')").arg(r.vId).arg(r.aLevel).arg(r.def));
}

// The device's rows in table order, as the value-table builder meets them.
QList<CfgRow> devCfgRows(int devType, int devId)
{
    QList<CfgRow> rows;
    MySqlite db(kDevCfg);
    // Mode 1 does not create a missing file, so looking at the store has no side effect and gives
    // an empty list.
    if (db.openDb(1)) {
        QSqlQueryModel model;
        if (db.selectTable(QStringLiteral("devCfg"), QStringLiteral("where devType = ? and devId = ? order by id"),
                           {devType, devId}, &model)) {
            for (int i = 0; i < model.rowCount(); ++i) {
                const QSqlRecord r = model.record(i);
                rows.append({r.value("vId").toInt(), r.value("aLevel").toInt(), r.value("def").toString()});
            }
        }
    }
    db.closeDb();
    return rows;
}

// Changes the row on disk alone. A configuration already in memory does not see it, which the
// tests use to tell stored values from loaded ones.
bool setStored(int devType, int devId, int vId, int aLevel, const QString &def)
{
    MySqlite db(kDevCfg);
    const bool ok = db.openDb(3)
        && db.updateLine(QStringLiteral("devCfg"), QStringLiteral("aLevel = ?, def = ? where devType = ? and devId = ? and vId = ?"),
                         {aLevel, def, devType, devId, vId});
    db.closeDb();
    return ok;
}

// Finds the configuration first and then the parameter's position in it. A miss in either step
// gives nullptr, and callers use the result without a check, so the model must be loaded and hold
// the vId.
const ParaCfgStruct *paraOf(quint8 devType, quint8 protoId, quint16 vId)
{
    const int cfg = ProCfgLoad::findCfgIndex(devType, protoId);
    const int index = cfg < 0 ? -1 : ProCfgLoad::getParaIndex(quint8(cfg), vId);
    return index < 0 ? nullptr : ProCfgLoad::getCfg(quint8(cfg))->params.at(index);
}

// Collects the warnings written while it lives.
class WarningLog
{
public:
    // A message handler is a plain function, so the texts and the previous handler are static and
    // one log may live at a time. A second one would save handle() as its own predecessor, and
    // handle() would then call itself without end.
    WarningLog() { s_texts.clear(); s_previous = qInstallMessageHandler(&WarningLog::handle); }
    ~WarningLog() { qInstallMessageHandler(s_previous); }
    QStringList texts() const { return s_texts; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg)
            s_texts.append(text);
        // Messages are passed on, so Qt Test still sees and prints them.
        s_previous(type, context, text);
    }
    static QtMessageHandler s_previous;
    static QStringList s_texts;
};
QtMessageHandler WarningLog::s_previous = nullptr;
QStringList WarningLog::s_texts;

// A file that is missing or cannot be opened reads as empty, the same as a file of zero bytes.
// Tests that care about the difference check that the file exists.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content. A short write counts as failure, and the data is flushed when the
// file object goes out of scope.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Runs raw SQL for changes the wrapper refuses, such as a table called other. After the first
// failure the remaining statements are skipped.
bool execAll(const QString &path, const QStringList &statements)
{
    MySqlite db(path);
    bool ok = db.openDb(3);
    {
        // The connection is looked up by path, and false keeps Qt from opening it by itself. The
        // inner block destroys the query before closeDb() removes the connection it uses.
        QSqlQuery query(QSqlDatabase::database(path, false));
        for (const QString &statement : statements)
            ok = ok && query.exec(statement);
    }
    db.closeDb();
    return ok;
}

QList<int> vIdsOf(const QList<CfgRow> &rows)
{
    QList<int> ids;
    for (const CfgRow &r : rows)
        ids << r.vId;
    return ids;
}

} // namespace

class TstProCfgLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void freshFileIsCreatedAndSeeded();
    void storedRowsOverrideDefaults();
    void devicesOfOneModelShareAConfiguration();
    void paraIndex_data();
    void paraIndex();
    void realignKeepsSharedValues();
    void realignTakesEngineRowsFromTheModel();
    void failures();
    void damagedDevCfgIsSetAside_data();
    void damagedDevCfgIsSetAside();
    void setAsideKeepsEveryOlderCopy();
    void unusableProtoDbIsNamed_data();
    void unusableProtoDbIsNamed();
};

// Runs once before the tests. If a check fails here, Qt Test does not run the test functions at
// all.
void TstProCfgLoad::initTestCase()
{
    // These five ids form the first group of a model. The others start at 1000, 10000 and 20000.
    const QList<int> engine = {0, 1, 2, 3, 4};
    const QMap<int, QString> modbus = {{0, "modbus"}, {1, "32"}, {2, "10"}};
    QList<Fixture::ProtoModel> models;
    // (5, 1): every group, one parameter with all fields set
    QMap<int, QString> defs = modbus;
    defs.insert(1000, "100");
    defs.insert(20000, "it's");
    defs.insert(20001, "5");
    // The last five ids are deliberately out of order, while the tests expect them ascending. The
    // fields of 10000 are mostly nonzero, so a field that is not read shows up as a difference.
    models << modelOf(5, 1, engine + QList<int>{20001, 1001, 1000, 10000, 20000}, defs,
                      {{1000, {{"aLevel", 3}}},
                       {1001, {{"joint", "1000, 1002-1003"}}},
                       {10000, {{"vNameId", 301}, {"vType", 0}, {"vPrec", 0}, {"vUnit", 4}, {"dBase", 1},
                                {"north", 1}, {"disp", 7}, {"map", "0:1"}, {"max", 50.5}, {"min", -5},
                                {"auth", 2}, {"rFunc", "3"}, {"rAddr", 100}, {"rCycl", 1000}, {"wFunc", "16"},
                                {"wAddr", 200}, {"pvType", 5}, {"bytes", 4}, {"sBit", 1}, {"eBit", 30},
                                {"coff", 0.1}, {"bID", 9}, {"reuse", 1}, {"reOff", 2}, {"joint", "x$1"}}}});
    // (5, 2): no status points
    models << modelOf(5, 2, engine + QList<int>{10000, 20000}, modbus);
    // The model's aLevel of 1 for vId 1000 differs from the 6 that storedRowsOverrideDefaults puts
    // in the store.
    models << modelOf(6, 1, engine + QList<int>{1000, 20000}, modbus, {{1000, {{"aLevel", 1}}}});
    models << modelOf(7, 1, engine + QList<int>{1000}, modbus);
    // the two Modbus models of device type 2 and a text-protocol one
    models << modelOf(2, 2, engine + QList<int>{1000, 1001, 20000, 20001},
                      {{0, "modbus"}, {1, "32"}, {2, "10"}, {1000, "100"}, {20000, "1"}, {20001, "2"}},
                      {{1000, {{"aLevel", 3}}}});
    // Compared with model 2 this one has vId 1002 in addition, lacks 20001, and differs in engine
    // rows 1 and 2. The realign tests switch between the two.
    models << modelOf(2, 3, engine + QList<int>{1000, 1001, 1002, 20000},
                      {{0, "modbus"}, {1, "64"}, {2, "5"}, {1000, "000"}, {1002, "9"}, {20000, "7"}},
                      {{1000, {{"aLevel", 2}}}, {1002, {{"aLevel", 4}}}});
    models << modelOf(2, 4, engine + QList<int>{1000, 10000}, {{0, "string"}, {1, "0"}, {2, "13"}},
                      {{0, {{"aLevel", 0}}}});
    // a text-protocol model laid out like model 2
    models << modelOf(2, 5, engine + QList<int>{1000, 1001, 20000, 20001}, {{0, "string"}, {2, "13"}});
    QVERIFY(Fixture::writeProtoDb(models));
}

// Deletes the device store but not the configurations held in memory. A missing file is fine, so
// the result is ignored.
void TstProCfgLoad::init()
{
    QFile::remove(kDevCfg);
}

void TstProCfgLoad::freshFileIsCreatedAndSeeded()
{
    QVERIFY(ProCfgLoad::loadProCfg(5, 1, 0));
    // With no store the rows come from the model in ascending vId order, and a parameter without a
    // default gets an empty def.
    const QList<CfgRow> expected = {{0, 0, "modbus"}, {1, 0, "32"}, {2, 0, "10"}, {3, 0, ""}, {4, 0, ""},
                                    {1000, 3, "100"}, {1001, 0, ""}, {10000, 0, ""}, {20000, 0, "it's"},
                                    {20001, 0, "5"}};
    QCOMPARE(devCfgRows(5, 0), expected);
    {
        MySqlite db(kDevCfg);
        QVERIFY(db.openDb(1));
        QSqlQueryModel model;
        QVERIFY(db.selectTable(QStringLiteral("devCfg"), QString(), {}, &model));
        const QSqlRecord r = model.record();
        QStringList names;
        for (int i = 0; i < r.count(); ++i)
            names << r.fieldName(i);
        QCOMPARE(names, (QStringList{"id", "devType", "devId", "vId", "aLevel", "def"}));
        db.closeDb();
    }

    const int index = ProCfgLoad::findCfgIndex(5, 1);
    QVERIFY(index >= 0);
    const ProCfgStruct *cfg = ProCfgLoad::getCfg(quint8(index));
    QVERIFY(cfg);
    // The ends are exclusive positions in params: five engine ids give 5, two status points make
    // 7, one value at 10000 makes 8, and two settings bring the total to 10.
    QCOMPARE(cfg->end0, quint16(5));
    QCOMPARE(cfg->end1, quint16(7));
    QCOMPARE(cfg->end2, quint16(8));
    QCOMPARE(cfg->total, quint16(10));
    QCOMPARE(ProCfgLoad::getParaCount(5, 1), quint16(10));
    QVERIFY(ProCfgLoad::hasCfg(5, 1));
    QList<int> ids;
    for (const ParaCfgStruct *p : cfg->params)
        ids << p->vId;
    QCOMPARE(ids, (QList<int>{0, 1, 2, 3, 4, 1000, 1001, 10000, 20000, 20001}));
    // Position 8 is end2, the first setting, which is vId 20000.
    QCOMPARE(cfg->params.at(8)->def, QStringLiteral("it's"));
    QCOMPARE(cfg->params.at(5)->aLevel, quint16(3));
    // The joint text "1000, 1002-1003" is split at the comma and the range is expanded, which
    // gives three ids.
    QCOMPARE(cfg->params.at(6)->jointIds, (QList<quint16>{1000, 1002, 1003}));

    // Position 7 is end1, so this is vId 10000, the parameter with its fields filled in.
    const ParaCfgStruct *p = cfg->params.at(7);
    QCOMPARE(p->vNameId, quint16(301));
    QCOMPARE(p->vPrec, quint16(1)); // stored as 0
    QCOMPARE(p->vUnit, quint16(4));
    QVERIFY(p->dBase && p->north);
    QCOMPARE(p->disp, 7u);
    QCOMPARE(p->map, QStringLiteral("0:1"));
    QCOMPARE(p->max, 50.5f);
    QCOMPARE(p->min, -5.0f);
    QCOMPARE(p->auth, 2u);
    QCOMPARE(p->rFunc, QStringLiteral("3"));
    QCOMPARE(p->rAddr, quint16(100));
    QCOMPARE(p->rCycl, 1000u);
    QCOMPARE(p->wFunc, QStringLiteral("16"));
    QCOMPARE(p->wAddr, quint16(200));
    QCOMPARE(p->pvType, 5u);
    QCOMPARE(p->bytes, quint16(4));
    QCOMPARE(p->sBit, quint16(1));
    QCOMPARE(p->eBit, quint16(30));
    QCOMPARE(p->coff, 0.1f);
    QCOMPARE(p->bID, quint16(9));
    QCOMPARE(p->reuse, quint16(1));
    QCOMPARE(p->reOff, quint16(2));
    QCOMPARE(p->joint, QStringLiteral("x$1"));
    QVERIFY(p->jointIds.isEmpty()); // only status points carry joint ids
}

void TstProCfgLoad::storedRowsOverrideDefaults()
{
    {
        MySqlite db(kDevCfg);
        QVERIFY(db.openDb(3));
        // The table is built by hand with the columns a fresh store gets, so the load finds a
        // usable store and has no need to seed it.
        QVERIFY(db.createTable(QStringLiteral("devCfg"), {"devType int", "devId int", "vId int", "aLevel int", "def text"}));
        // stored in reverse order: rows are matched by vId order, not by insertion
        QVERIFY(db.insertLine(QStringLiteral("devCfg"), {QVariant(), 6, 0, 20000, 5, "s'20000"}));
        QVERIFY(db.insertLine(QStringLiteral("devCfg"), {QVariant(), 6, 0, 1000, 6, "s'1000"}));
        for (int vId : {4, 3, 2, 1, 0}) {
            // The engine rows hold the same values as model (6, 1). The stored set therefore fits
            // the model and is not taken for that of another one.
            const QString def = QStringList{"modbus", "32", "10", "", ""}.at(vId);
            QVERIFY(db.insertLine(QStringLiteral("devCfg"), {QVariant(), 6, 0, vId, 0, def}));
        }
        db.closeDb();
    }
    QVERIFY(ProCfgLoad::loadProCfg(6, 1, 0));
    QCOMPARE(paraOf(6, 1, 20000)->aLevel, quint16(5));
    QCOMPARE(paraOf(6, 1, 20000)->def, QStringLiteral("s'20000"));
    QCOMPARE(paraOf(6, 1, 1000)->aLevel, quint16(6)); // the model says 1
    QCOMPARE(paraOf(6, 1, 1000)->def, QStringLiteral("s'1000"));
    QCOMPARE(paraOf(6, 1, 0)->def, QStringLiteral("modbus"));
    // Reading by id returns the order of insertion. Rewritten rows would come out ascending.
    QCOMPARE(vIdsOf(devCfgRows(6, 0)), (QList<int>{20000, 1000, 4, 3, 2, 1, 0})); // not rewritten
}

void TstProCfgLoad::devicesOfOneModelShareAConfiguration()
{
    QVERIFY(ProCfgLoad::loadProCfg(7, 1, 0));
    // The edit comes after the first load, so disk and memory now differ for device 0.
    QVERIFY(setStored(7, 0, 1000, 4, "first's"));
    QVERIFY(ProCfgLoad::loadProCfg(7, 1, 1));
    QVERIFY(ProCfgLoad::loadProCfg(7, 1, 0));

    int copies = 0;
    // getCfg() returns null past the last entry, which ends the loop. The next test that loads the
    // same model must not add an entry.
    for (int i = 0; ProCfgLoad::getCfg(quint8(i)); ++i) {
        const ProCfgStruct *cfg = ProCfgLoad::getCfg(quint8(i));
        copies += cfg->devType == 7 && cfg->protoId == 1;
    }
    QCOMPARE(copies, 1);
    // The shared configuration keeps the values of the first load; each device keeps its rows.
    QCOMPARE(paraOf(7, 1, 1000)->def, QString());
    QCOMPARE(devCfgRows(7, 0).at(5), (CfgRow{1000, 4, "first's"}));
    // Device 1 is seeded from the model, not from the edited rows of device 0. Index 5 is the
    // first row after the five engine rows.
    QCOMPARE(devCfgRows(7, 1).at(5), (CfgRow{1000, 0, ""}));
    QCOMPARE(devCfgRows(7, 1).size(), 6);
}

// An index is the start of the vId's group plus its offset there, valid while it stays below the
// group's end. In model 1, 1001 gives 5 + 1 = 6, and 20001 gives 8 + 1 = 9.
void TstProCfgLoad::paraIndex_data()
{
    QTest::addColumn<int>("protoId");
    QTest::addColumn<int>("vId");
    QTest::addColumn<int>("index");

    QTest::newRow("first engine id") << 1 << 0 << 0;
    QTest::newRow("last engine id") << 1 << 4 << 4;
    QTest::newRow("vId 5 beyond end0") << 1 << 5 << -1;
    QTest::newRow("vId 999") << 1 << 999 << -1;
    QTest::newRow("vId 1000 is index 5") << 1 << 1000 << 5;
    QTest::newRow("vId 1001") << 1 << 1001 << 6;
    // The offset 2 gives 5 + 2 = 7, which belongs to vId 10000. Without the bound the wrong
    // parameter would be returned.
    QTest::newRow("vId 1002 beyond end1") << 1 << 1002 << -1;
    QTest::newRow("vId 10000") << 1 << 10000 << 7;
    QTest::newRow("vId 10001 beyond end2") << 1 << 10001 << -1;
    QTest::newRow("vId 20000 is end2") << 1 << 20000 << 8;
    QTest::newRow("last setting") << 1 << 20001 << 9;
    // 8 + 2 = 10 equals the total, so it lies just past the last parameter.
    QTest::newRow("beyond total") << 1 << 20002 << -1;
    QTest::newRow("vId 65535") << 1 << 65535 << -1;
    // Model 2 has no status points, so end0 and end1 are both 5. Vid 1000 has no place, and vId
    // 10000 takes index 5 in the next row.
    QTest::newRow("empty group 1") << 2 << 1000 << -1;
    QTest::newRow("after an empty group 1") << 2 << 10000 << 5;
    QTest::newRow("one setting") << 2 << 20000 << 6;
}

void TstProCfgLoad::paraIndex()
{
    QFETCH(int, protoId);
    QFETCH(int, vId);
    QFETCH(int, index);
    // The load is repeated for each data row, since the device store is gone again but the
    // configuration may still be in memory.
    QVERIFY(ProCfgLoad::loadProCfg(5, quint8(protoId), 0));
    const int cfg = ProCfgLoad::findCfgIndex(5, quint8(protoId));
    QVERIFY(cfg >= 0);
    QCOMPARE(ProCfgLoad::getParaIndex(quint8(cfg), quint16(vId)), index);
}

void TstProCfgLoad::realignKeepsSharedValues()
{
    QVERIFY(ProCfgLoad::loadProCfg(2, 2, 0));
    // An edited engine value must not survive a change of model: 99 gives way to 64 under model 3
    // and to 32 back under model 2.
    QVERIFY(setStored(2, 0, 1, 0, "99"));
    QVERIFY(setStored(2, 0, 1000, 4, "101"));
    QVERIFY(setStored(2, 0, 20000, 0, "5'5"));

    // Model 3 meets model 2's rows: one row per model-3 parameter in vId order; shared vIds keep
    // their values, the engine rows and the new vId come from model 3.
    QVERIFY(ProCfgLoad::loadProCfg(2, 3, 0));
    const QList<CfgRow> model3 = {{0, 0, "modbus"}, {1, 0, "64"}, {2, 0, "5"}, {3, 0, ""}, {4, 0, ""},
                                  {1000, 4, "101"}, {1001, 0, ""}, {1002, 4, "9"}, {20000, 0, "5'5"}};
    QCOMPARE(devCfgRows(2, 0), model3);
    // This is the first load of model 3, so memory must show the realigned values too, not the
    // model's defaults.
    QCOMPARE(paraOf(2, 3, 20000)->def, QStringLiteral("5'5"));
    QCOMPARE(paraOf(2, 3, 1000)->aLevel, quint16(4));
    QCOMPARE(paraOf(2, 3, 1)->def, QStringLiteral("64"));

    // And back: the vId model 3 lacks comes from model 2 again.
    QVERIFY(ProCfgLoad::loadProCfg(2, 2, 0));
    // vId 1002 is gone, 20001 returns with its default 2, and the edits of 1000 and 20000 have
    // lived through both switches. Memory is not compared, because model 2 keeps the values of its
    // first load.
    const QList<CfgRow> model2 = {{0, 0, "modbus"}, {1, 0, "32"}, {2, 0, "10"}, {3, 0, ""}, {4, 0, ""},
                                  {1000, 4, "101"}, {1001, 0, ""}, {20000, 0, "5'5"}, {20001, 0, "2"}};
    QCOMPARE(devCfgRows(2, 0), model2);

    // Rows that line up are left as they are.
    QVERIFY(ProCfgLoad::loadProCfg(2, 2, 0));
    QCOMPARE(devCfgRows(2, 0), model2);
}

void TstProCfgLoad::realignTakesEngineRowsFromTheModel()
{
    QVERIFY(ProCfgLoad::loadProCfg(2, 2, 0));
    QVERIFY(setStored(2, 0, 1000, 3, "104"));
    QVERIFY(ProCfgLoad::loadProCfg(2, 4, 0));
    const QList<CfgRow> rows = devCfgRows(2, 0);
    // 1001, 20000 and 20001 are not in model 4 and are dropped. 10000 is new and added.
    QCOMPARE(vIdsOf(rows), (QList<int>{0, 1, 2, 3, 4, 1000, 10000}));
    QCOMPARE(rows.at(0), (CfgRow{0, 0, "string"}));
    QCOMPARE(rows.at(2), (CfgRow{2, 0, "13"}));
    QCOMPARE(rows.at(5), (CfgRow{1000, 3, "104"}));
    QCOMPARE(paraOf(2, 4, 0)->def, QStringLiteral("string"));

    // Same vIds as model 2, so only the engine rows tell the models apart.
    QVERIFY(ProCfgLoad::loadProCfg(2, 2, 0));
    QVERIFY(setStored(2, 0, 20000, 0, "5'5"));
    QVERIFY(ProCfgLoad::loadProCfg(2, 5, 0));
    // Engine row 1 goes from 32 to empty because model 5 has no default there, while 20001 keeps
    // the stored 2 although model 5 has none either. Engine rows follow the model, the others
    // follow the store.
    const QList<CfgRow> model5 = {{0, 0, "string"}, {1, 0, ""}, {2, 0, "13"}, {3, 0, ""}, {4, 0, ""},
                                  {1000, 3, "104"}, {1001, 0, ""}, {20000, 0, "5'5"}, {20001, 0, "2"}};
    QCOMPARE(devCfgRows(2, 0), model5);
    QCOMPARE(paraOf(2, 5, 0)->def, QStringLiteral("string"));
    QCOMPARE(paraOf(2, 5, 20001)->def, QStringLiteral("2"));
}

void TstProCfgLoad::failures()
{
    // No model (9, 9) exists, so the load fails and leaves neither a configuration nor stored
    // rows.
    QVERIFY(!ProCfgLoad::loadProCfg(9, 9, 0));
    QVERIFY(!ProCfgLoad::hasCfg(9, 9));
    QCOMPARE(ProCfgLoad::findCfgIndex(9, 9), -1);
    QCOMPARE(ProCfgLoad::getParaCount(9, 9), quint16(0));
    QVERIFY(devCfgRows(9, 0).isEmpty());

    int size = 0;
    // Counts the loaded configurations. The count is above zero because earlier tests loaded some
    // and they are kept, and the count itself is the first index out of range.
    while (ProCfgLoad::getCfg(quint8(size)))
        ++size;
    QVERIFY(size > 0);
    QCOMPARE(ProCfgLoad::getParaIndex(quint8(size), 0), -1);

    QVERIFY(QFile::rename(QStringLiteral("cfg/proto.db"), QStringLiteral("cfg/proto.db.off")));
    // Model (5, 1) may already be in memory, but a load still needs proto.db. Device 3 is not used
    // elsewhere, so rows for it would have come from this failed load.
    QVERIFY(!ProCfgLoad::loadProCfg(5, 1, 3));
    QVERIFY(QFile::rename(QStringLiteral("cfg/proto.db.off"), QStringLiteral("cfg/proto.db")));
    QVERIFY(!QFile::exists(QStringLiteral("cfg/proto.db.off")));
    QVERIFY(devCfgRows(5, 3).isEmpty());

    QDir(QStringLiteral("data")).removeRecursively(); // devCfg.db cannot be created
    QVERIFY(!ProCfgLoad::loadProCfg(5, 1, 0));
    // The folder is put back for the tests that follow.
    QDir().mkpath(QStringLiteral("data"));
}

void TstProCfgLoad::damagedDevCfgIsSetAside_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("setAside");
    for (const char *damage : {"garbage bytes", "truncated", "page overwritten", "no devCfg table",
                               "devCfg under another name", "devCfg without its columns"})
        QTest::newRow(damage) << QString(damage) << true;
    // A missing or empty file holds nothing worth keeping, so no copy is made and no warning is
    // written.
    for (const char *sound : {"missing", "empty file", "sound store"})
        QTest::newRow(sound) << QString(sound) << false;
}

// A store the start-up cannot read is kept aside byte for byte and built again from DEVPROTO;
// a sound one, also one holding changed values, stays where it is.
void TstProCfgLoad::damagedDevCfgIsSetAside()
{
    QFETCH(QString, damage);
    QFETCH(bool, setAside);
    const QString aside = kDevCfg + QStringLiteral(".bad");
    // init() removes just the store itself, so copies and journals left by the data row before are
    // cleared here.
    QFile::remove(aside);
    QFile::remove(kDevCfg + QStringLiteral("-journal"));
    QFile::remove(aside + QStringLiteral("-journal"));

    QVERIFY(ProCfgLoad::loadProCfg(5, 1, 0));
    // Taken before the edit below: a rebuilt store must match these defaults, without the changed
    // value.
    const QList<CfgRow> seeded = devCfgRows(5, 0);
    QVERIFY(setStored(5, 0, 20001, 0, "changed"));
    const QByteArray sound = readBytes(kDevCfg);
    // The overwritten page case keeps 4096 + 8 bytes, fills the next 4088 and goes on at 8192. It
    // needs a second page to damage and leaves the file size unchanged.
    QVERIFY(sound.size() >= 3 * 4096);
    if (damage == "garbage bytes") {
        QVERIFY(writeBytes(kDevCfg, QByteArray("not a database ").repeated(300)));
    } else if (damage == "truncated") {
        // Half the file still begins with a proper header, but pages it refers to are missing.
        QVERIFY(writeBytes(kDevCfg, sound.left(sound.size() / 2)));
    } else if (damage == "page overwritten") {
        // The header and the table's page header are intact: only the check finds the fault.
        QVERIFY(writeBytes(kDevCfg, sound.left(4096 + 8) + QByteArray(4096 - 8, '\xa5') + sound.mid(8192)));
    } else if (damage == "no devCfg table") {
        QVERIFY(QFile::remove(kDevCfg));
        QVERIFY(execAll(kDevCfg, {"create table other(x int)"}));
    } else if (damage == "devCfg under another name") {
        // Other tables, one of them with all of devCfg's columns, but not its own.
        QVERIFY(execAll(kDevCfg, {"alter table devCfg rename to devData"}));
    } else if (damage == "devCfg without its columns") {
        // The table has the right name but lacks columns the loader reads, so checking for the
        // name alone would not be enough.
        QVERIFY(execAll(kDevCfg, {"drop table devCfg", "create table devCfg(id int, vId int)"}));
    } else if (damage == "missing") {
        QVERIFY(QFile::remove(kDevCfg));
    } else if (damage == "empty file") {
        QVERIFY(writeBytes(kDevCfg, QByteArray()));
    }
    // Read after the damage, so the copy can be compared byte for byte with what was really there.
    const QByteArray before = readBytes(kDevCfg);
    if (setAside)
        QVERIFY(writeBytes(kDevCfg + QStringLiteral("-journal"), "its journal"));

    QStringList warnings;
    {
        // The inner block restores the previous message handler before the checks begin.
        WarningLog log;
        // True means that the start-up can go on, whether a file was moved away or left alone.
        QVERIFY(ProCfgLoad::setAsideDamagedDevCfg());
        warnings = log.texts();
    }
    if (!setAside) {
        QCOMPARE(warnings, QStringList());
        QVERIFY(!QFile::exists(aside));
        QCOMPARE(readBytes(kDevCfg), before);
        return;
    }
    QCOMPARE(warnings.size(), 1);
    // The pattern is anchored at both ends, so it fixes the whole message except for the reason in
    // brackets. On a mismatch the actual text is printed.
    QVERIFY2(QRegularExpression(QStringLiteral("^device configuration data/devCfg\\.db is unusable \\(.+\\): "
                                               "kept as data/devCfg\\.db\\.bad and rebuilt from cfg/proto\\.db$"))
                 .match(warnings.first()).hasMatch(),
             qPrintable(warnings.first()));
    QVERIFY(!QFile::exists(kDevCfg));
    QCOMPARE(readBytes(aside), before);
    // The journal belongs to the damaged file (SQLite may have dropped it on opening): left
    // here it would be played into the new one.
    QVERIFY(!QFile::exists(kDevCfg + QStringLiteral("-journal")));

    QVERIFY(ProCfgLoad::loadProCfg(5, 1, 0));
    // The rebuilt rows equal the defaults, so the value changed before the damage is no longer in
    // the store.
    QCOMPARE(devCfgRows(5, 0), seeded);
}

void TstProCfgLoad::setAsideKeepsEveryOlderCopy()
{
    const QString aside = kDevCfg + QStringLiteral(".bad");
    // Leftovers have to go first, because a copy from an earlier run would shift the number that
    // is expected below.
    for (const QString &old : {aside, aside + ".1", aside + ".2"})
        QFile::remove(old);
    QVERIFY(writeBytes(aside, "first"));
    QVERIFY(writeBytes(aside + ".1", "second"));
    QVERIFY(writeBytes(kDevCfg, QByteArray("third ").repeated(200)));

    // Must be set before the call, and the test fails if the message does not come. With .bad and
    // .bad.1 taken, the next free name is .bad.2, and the space after it rules out a longer
    // number.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("kept as data/devCfg\\.db\\.bad\\.2 ")));
    QVERIFY(ProCfgLoad::setAsideDamagedDevCfg());
    QCOMPARE(readBytes(aside), QByteArray("first"));
    QCOMPARE(readBytes(aside + ".1"), QByteArray("second"));
    QCOMPARE(readBytes(aside + ".2"), QByteArray("third ").repeated(200));
}

void TstProCfgLoad::unusableProtoDbIsNamed_data()
{
    QTest::addColumn<QByteArray>("file");   // empty: no file at all
    QTest::addColumn<QString>("change");    // run on a copy of the sound file
    QTest::addColumn<QString>("warning");
    // The placeholder takes a pattern for the reason. The brackets are escaped because they are
    // part of the message.
    const QString unusable = QStringLiteral("^protocol configuration cfg/proto\\.db is unusable \\(%1\\)$");
    QTest::newRow("missing") << QByteArray() << QString() << unusable.arg(".+");
    QTest::newRow("not a database") << QByteArray("garbage ").repeated(100) << QString()
                                    << unusable.arg(".*not a database.*");
    QTest::newRow("no DEVPROTO table") << QByteArray("other") << QString() << unusable.arg(".*DEVPROTO.*");
    // Here the table can be read but has no rows for the model, which gives a message of its own
    // instead of the unusable one.
    QTest::newRow("model not in the table") << QByteArray("sound") << "delete from DEVPROTO where devType = 7"
                                            << "^protocol configuration cfg/proto\\.db holds no parameters "
                                               "for device type 7 model 1$";
    // A number column read as 0 or cut would send the polls and writes elsewhere.
    const struct {
        // name is the tag of the data row, set the assignment put into the update, and reason a
        // pattern for the message. SQLite keeps a value that does not convert to the column's
        // type, so such text and fractions really reach the loader.
        const char *name;
        const char *set;
        const char *reason;
    } numbers[] = {
        {"NULL in an integer column", "rAddr = NULL", "vId 1000: rAddr holds NULL, not a whole number"},
        {"text in an integer column", "wAddr = 'x12'", "vId 1000: wAddr holds 'x12', not a whole number"},
        {"fraction in an integer column", "bytes = 2.5", "vId 1000: bytes holds '2\\.5', not a whole number"},
        {"text in a real column", "coff = 'one'", "vId 1000: coff holds 'one', not a number"},
        {"NULL vId", "vId = NULL", "vId holds NULL, not a whole number"},
    };
    // Device type 7 has one model with a single vId 1000, so the update hits one row. When vId
    // itself is NULL, the message has no id to name.
    for (const auto &n : numbers)
        QTest::newRow(n.name) << QByteArray("sound")
                              << QStringLiteral("update DEVPROTO set %1 where devType = 7 and vId = 1000").arg(n.set)
                              << unusable.arg(QStringLiteral("device type 7 model 1, ") + n.reason);
}

void TstProCfgLoad::unusableProtoDbIsNamed()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, change);
    QFETCH(QString, warning);
    const QString proto = QStringLiteral("cfg/proto.db");
    const QString kept = QStringLiteral("cfg/proto.db.kept");
    // QFile::rename does not overwrite, so an old copy has to be removed before the sound file can
    // be set aside.
    QFile::remove(kept);
    QVERIFY(QFile::rename(proto, kept));
    // sound and other are keywords for a copy of the real file and for a database without
    // DEVPROTO. Other non-empty bytes are written as they are, and empty leaves no file.
    if (file == "sound")
        QVERIFY(QFile::copy(kept, proto));
    else if (file == "other")
        QVERIFY(execAll(proto, {"create table other(x int)"}));
    else if (!file.isEmpty())
        QVERIFY(writeBytes(proto, file));
    if (!change.isEmpty())
        QVERIFY(execAll(proto, {change}));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    // The result is kept and checked after the sound file is back in place, so a failed check does
    // not hand the broken one to the next data row.
    const bool loaded = ProCfgLoad::loadProCfg(7, 1, 0);
    QFile::remove(proto);
    QVERIFY(QFile::rename(kept, proto));
    QVERIFY(!loaded);
    // The same load works once the file is restored, so the failure left nothing behind that
    // blocks it.
    QVERIFY(ProCfgLoad::loadProCfg(7, 1, 0));
}

// No GUI application is created, and the moc output is included because the test class is defined
// in this source file.
QTEST_GUILESS_MAIN(TstProCfgLoad)
#include "tst_procfgload.moc"
