/*
 * Reads a model's parameters from DEVPROTO, lays the device's stored alarm levels and defaults
 * from devCfg over them and keeps the result in one program-wide list, looked up by position or by
 * vId. setAsideDamagedDevCfg() comes first at start-up. Each loadProCfg() call then turns rows
 * into parameters, counts them by vId group and brings the device's devCfg rows in line with them.
 * The lookups rest on that counting and on the vId order of the parameters, so the query order,
 * countPara() and getParaIndex() must change together.
 */
#include "ProCfgLoad.h"

#include "DataFolders.h"
#include "FileAside.h"
#include "IdList.h"
#include "MySqlite.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVariant>

Q_LOGGING_CATEGORY(lcProLoad, "main.proLoad", QtWarningMsg)

namespace {

const char *const kDevCfgTable = "devCfg";
// The placeholders are bound in this order, devType then devId, both when reading and when
// replacing a device's rows.
const char *const kDevCfgWhere = "devType = ? and devId = ?";

// Serves both to create the table and to check an existing one. The order must match devCfgRow(),
// whose values are inserted by position after the id column that createTable() puts in front.
QStringList devCfgColumnDefs()
{
    return {QStringLiteral("devType int"), QStringLiteral("devId int"), QStringLiteral("vId int"),
            QStringLiteral("aLevel int"), QStringLiteral("def text")};
}

// The file and the driver's reason, as the start-up's own failure lines do not name them.
void warnUnusable(const char *what, const MySqlite &db)
{
    qCWarning(lcProLoad).noquote() << what << db.name() << "is unusable (" + db.lastError() + ")";
}

// Why the device configuration database cannot serve as it is; empty when it can (also when
// it is missing or empty: loadProCfg then creates the table).
QString devCfgProblem(const QString &path)
{
    // Must come before openDb(3), which would create the missing file.
    if (!QFileInfo::exists(path))
        return QString();
    MySqlite db(path);
    QString problem;
    if (!db.openDb(3)) {
        problem = db.lastError();
    } else {
        problem = db.integrityProblem();
        const QString table = QString::fromLatin1(kDevCfgTable);
        // A database without tables passes, since loadProCfg() can still create devCfg in it.
        if (problem.isEmpty() && !db.getTables().isEmpty()) {
            const QStringList present = db.columns(table);
            if (present.isEmpty())
                problem = QStringLiteral("no table %1").arg(table);
            for (const QString &def : devCfgColumnDefs()) {
                // The first word of a definition is the column name: "devType int" gives
                // "devType". The tests on problem keep the first finding, so a missing table is
                // not reported as a missing column.
                const QString column = def.section(QLatin1Char(' '), 0, 0);
                if (problem.isEmpty() && !present.contains(column))
                    problem = QStringLiteral("table %1 has no column %2").arg(table, column);
            }
        }
    }
    // The connection has to be gone before setAsideDamagedDevCfg() moves the file.
    db.closeDb();
    return problem;
}

// Engine settings (protocol name, block limits, pass-through) always follow the model.
const quint16 kLastEngineVId = 4;

// Held for the whole run and never freed: the worker may read configurations until the end.
QList<ProCfgStruct *> &cfgList()
{
    // Only the pointer is static, so no destructor empties the list at program exit.
    static auto *list = new QList<ProCfgStruct *>;
    return *list;
}

// Goes through 64 bits and keeps the low bits of the target type: 70000 read as quint16 gives
// 4464. A NULL or a text that is no number gives 0.
template <typename T>
T narrow(const QVariant &value)
{
    return static_cast<T>(value.toLongLong());
}

// Reads the columns of one DEVPROTO row. A number column that holds no number of its kind
// (NULL, text, a fraction where a whole number belongs) would be taken as 0 or cut: the first
// such column is kept as the row's problem.
class ProtoRowReader
{
public:
    explicit ProtoRowReader(const QSqlRecord &record)
        : m_record(record)
    {
    }

    template <typename T>
    T whole(const char *column)
    {
        const QVariant v = value(column);
        // A refused column still yields a value, so paraFromRecord() can read straight through and
        // ask problem() once at the end. A stored 2.5 is refused here, before narrow() could cut
        // it.
        if (!isWhole(v))
            refuse(column, v, "a whole number");
        return narrow<T>(v);
    }

    float real(const char *column)
    {
        const QVariant v = value(column);
        // SQLite types each value by itself, so a coff of 1 can arrive as an integer and is
        // accepted too.
        if (v.type() != QVariant::Double && !isWhole(v))
            refuse(column, v, "a number");
        return static_cast<float>(v.toDouble());
    }

    // Not checked: NULL gives an empty string, and a number becomes its digits, so an rFunc stored
    // as 3 reads "3".
    QString text(const char *column) { return value(column).toString(); }

    const QString &problem() const { return m_problem; }

private:
    // Tests the stored type, not the content: the text "12" is refused although it would convert.
    static bool isWhole(const QVariant &v) { return v.type() == QVariant::LongLong || v.type() == QVariant::Int; }

    QVariant value(const char *column) const
    {
        // A null QVariant can still carry a type and would then pass isWhole(), so it is replaced
        // by an invalid one. A column the record does not have ends up the same way and is
        // reported as NULL.
        const QVariant v = m_record.value(QLatin1String(column));
        return v.isNull() ? QVariant() : v;
    }

    void refuse(const char *column, const QVariant &v, const char *kind)
    {
        if (!m_problem.isEmpty())
            return;
        const QString shown = v.isValid() ? QLatin1Char('\'') + v.toString().left(20) + QLatin1Char('\'')
                                          : QStringLiteral("NULL");
        // Read with value(), not whole(): a bad vId would make whole() call refuse() again without
        // end.
        const QVariant vId = value("vId");
        const QString row = isWhole(vId) ? QStringLiteral("vId %1: ").arg(vId.toLongLong()) : QString();
        // Gives for example "vId 12: rAddr holds NULL, not a whole number". One arg() call fills
        // all three places, so a percent sign in the stored text is not taken for a placeholder.
        m_problem = row + QStringLiteral("%1 holds %2, not %3").arg(QLatin1String(column), shown, QLatin1String(kind));
    }

    // A reference to the caller's record. loadProCfg() passes a temporary that lives only until
    // paraFromRecord() returns, so a reader must not be kept longer.
    const QSqlRecord &m_record;
    QString m_problem;
};

// Null, with the reason in problem, when a number column holds no number of its kind.
ParaCfgStruct *paraFromRecord(const QSqlRecord &r, QString *problem)
{
    ProtoRowReader row(r);
    auto *p = new ParaCfgStruct;
    p->vId = row.whole<quint16>("vId");
    p->vNameId = row.whole<quint16>("vNameId");
    p->vType = row.whole<quint32>("vType");
    p->vPrec = row.whole<quint16>("vPrec");
    if (p->vPrec == 0)
        p->vPrec = 1; // readers divide by it
    p->vUnit = row.whole<quint16>("vUnit");
    // Only 1 counts as true. The comparison is made in 64 bits, so no larger number can wrap round
    // to 1.
    p->dBase = row.whole<qint64>("dBase") == 1;
    p->aLevel = row.whole<quint16>("aLevel");
    p->north = row.whole<qint64>("north") == 1;
    p->disp = row.whole<quint32>("disp");
    p->map = row.text("map");
    p->max = row.real("max");
    p->min = row.real("min");
    p->def = row.text("def");
    p->auth = row.whole<quint32>("auth");
    p->rFunc = row.text("rFunc");
    p->rAddr = row.whole<quint16>("rAddr");
    p->rCycl = row.whole<quint32>("rCycl");
    p->wFunc = row.text("wFunc");
    p->wAddr = row.whole<quint16>("wAddr");
    p->pvType = row.whole<quint32>("pvType");
    p->bytes = row.whole<quint16>("bytes");
    p->sBit = row.whole<quint16>("sBit");
    p->eBit = row.whole<quint16>("eBit");
    p->coff = row.real("coff");
    p->bID = row.whole<quint16>("bID");
    p->reuse = row.whole<quint16>("reuse");
    p->reOff = row.whole<quint16>("reOff");
    p->joint = row.text("joint");
    if (!row.problem().isEmpty()) {
        *problem = row.problem();
        delete p;
        return nullptr;
    }
    if (p->vId >= 1000 && p->vId <= 9999 && !p->joint.isEmpty())
        parseIdList(p->joint, &p->jointIds);
    return p;
}

// The counters are cumulative, so each one is also the index where the next group starts. The vIds
// 0, 1, 1000, 10000, 20000 give end0 = 2, end1 = 3, end2 = 4 and total = 5, and vId 1000 sits at
// index 2.
void countPara(ProCfgStruct *cfg, quint16 vId)
{
    if (vId < 1000)
        ++cfg->end0;
    if (vId < 10000)
        ++cfg->end1;
    if (vId < 20000)
        ++cfg->end2;
    ++cfg->total;
}

struct StoredRow {
    quint16 vId = 0;
    quint16 aLevel = 0;
    QString def;
};

QList<StoredRow> storedRows(MySqlite &db, quint8 devType, quint8 devId)
{
    QList<StoredRow> rows;
    QSqlQueryModel model;
    // Ordering by id within a vId puts the oldest of several rows first, and that is the one
    // realign() keeps.
    if (!db.selectTable(QString::fromLatin1(kDevCfgTable),
                        QStringLiteral("where %1 order by vId, id").arg(QLatin1String(kDevCfgWhere)),
                        {devType, devId}, &model))
        return rows;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QSqlRecord r = model.record(i);
        rows.append({narrow<quint16>(r.value(QStringLiteral("vId"))),
                     narrow<quint16>(r.value(QStringLiteral("aLevel"))),
                     r.value(QStringLiteral("def")).toString()});
    }
    return rows;
}

// One row per parameter in vId order, the engine rows holding the model's own values (models
// of one device type share its rows, and another model's protocol name must not carry over).
bool linesUp(const QList<StoredRow> &rows, const ProCfgStruct &cfg)
{
    // Equal counts also keep the index below valid for both lists. Stored vIds 0, 1, 1 against
    // parameters 0, 1, 2 pass this test and fail at the third row.
    if (rows.size() != cfg.params.size())
        return false;
    for (int i = 0; i < rows.size(); ++i) {
        const StoredRow &row = rows.at(i);
        const ParaCfgStruct *p = cfg.params.at(i);
        if (row.vId != p->vId)
            return false;
        // From vId 5 on, a differing level or default is the device's own setting and no mismatch.
        if (p->vId <= kLastEngineVId && (row.aLevel != p->aLevel || row.def != p->def))
            return false;
    }
    return true;
}

QVariantList devCfgRow(quint8 devType, quint8 devId, const ParaCfgStruct &p)
{
    // The null first value lets SQLite assign the id.
    return {QVariant(), devType, devId, p.vId, p.aLevel, p.def};
}

// Rebuilds the device's rows in vId order: shared vIds keep their stored values, the engine
// rows and new vIds take the model's. The parameters take the result for this run.
void realign(MySqlite &db, quint8 devType, quint8 devId, const QList<StoredRow> &rows, ProCfgStruct *cfg)
{
    QHash<quint16, StoredRow> byVId;
    for (const StoredRow &row : rows) {
        if (!byVId.contains(row.vId))
            byVId.insert(row.vId, row);
    }
    QList<QVariantList> lines;
    // With stored vIds 0 to 5 and 7 and a model of 0 to 6, vId 5 keeps its stored values, 6 takes
    // the model's and 7 is dropped.
    for (ParaCfgStruct *p : cfg->params) {
        const auto old = byVId.constFind(p->vId);
        if (p->vId > kLastEngineVId && old != byVId.constEnd()) {
            p->aLevel = old->aLevel;
            p->def = old->def;
        }
        lines.append(devCfgRow(devType, devId, *p));
    }
    // The parameters are already merged here, so this run uses the result even if the write fails
    // and the old rows stay.
    const bool ok = db.replaceLines(QString::fromLatin1(kDevCfgTable), QString::fromLatin1(kDevCfgWhere),
                                    {devType, devId}, lines);
    qCDebug(lcProLoad) << "devCfg realigned" << "devType" << devType << "devId" << devId << "rows"
                       << rows.size() << "->" << lines.size() << (ok ? "true" : "false");
}

void overlayStored(MySqlite &db, quint8 devType, quint8 devId, ProCfgStruct *cfg)
{
    const QList<StoredRow> rows = storedRows(db, devType, devId);
    if (rows.isEmpty()) {
        QList<QVariantList> lines;
        for (const ParaCfgStruct *p : cfg->params)
            lines.append(devCfgRow(devType, devId, *p));
        // First load of this device: the parameters keep the model's values. A batch that stops
        // partway leaves fewer rows than parameters, which the next load realigns.
        db.insertLines(QString::fromLatin1(kDevCfgTable), lines);
    } else if (linesUp(rows, *cfg)) {
        for (int i = 0; i < rows.size(); ++i) {
            cfg->params.at(i)->aLevel = rows.at(i).aLevel;
            cfg->params.at(i)->def = rows.at(i).def;
        }
    } else {
        realign(db, devType, devId, rows, cfg);
    }
}

} // namespace

bool ProCfgLoad::loadProCfg(quint8 devType, quint8 protoId, quint8 devId)
{
    qCDebug(lcProLoad) << "start time: " << QDateTime::currentMSecsSinceEpoch();
    qCDebug(lcProLoad) << "loadProCfg devTypeId " << devType << " proId " << protoId << " devId " << devId;

    MySqlite proto(DataFolders::protoDb());
    MySqlite devCfg(DataFolders::devCfgDb());
    const bool protoOpen = proto.openDb(1);
    const bool devCfgOpen = devCfg.openDb(3);
    // Both files are opened before either result is tested, so that one call reports both
    // failures.
    if (!protoOpen)
        warnUnusable("protocol configuration", proto);
    if (!devCfgOpen)
        warnUnusable("device configuration", devCfg);
    if (!protoOpen || !devCfgOpen) {
        proto.closeDb();
        devCfg.closeDb();
        return false;
    }
    const QString table = QString::fromLatin1(kDevCfgTable);
    if (!devCfg.isTableExist(table))
        devCfg.createTable(table, devCfgColumnDefs());

    auto *cfg = new ProCfgStruct;
    cfg->devType = devType;
    cfg->protoId = protoId;
    {
        // The block ends the model's life, and with it its query, before closeDb() removes the
        // connection. Qt requires that no query is still using a connection being removed.
        QSqlQueryModel model;
        if (proto.selectTable(QStringLiteral("DEVPROTO"),
                              QStringLiteral("where devType = ? and protoId = ? order by vId"),
                              {devType, protoId}, &model)) {
            QString problem;
            for (int i = 0; i < model.rowCount() && problem.isEmpty(); ++i) {
                ParaCfgStruct *p = paraFromRecord(model.record(i), &problem);
                if (p) {
                    countPara(cfg, p->vId);
                    cfg->params.append(p);
                }
            }
            if (!problem.isEmpty()) {
                // A parameter read as 0 would poll or write another register: the model is refused.
                qCWarning(lcProLoad).noquote()
                    << "protocol configuration" << proto.name()
                    << QStringLiteral("is unusable (device type %1 model %2, %3)").arg(devType).arg(protoId).arg(problem);
                // The emptied list marks the load as failed for the steps below.
                qDeleteAll(cfg->params);
                cfg->params.clear();
            } else if (cfg->params.isEmpty())
                qCWarning(lcProLoad).noquote() << "protocol configuration" << proto.name()
                                               << "holds no parameters for device type" << devType
                                               << "model" << protoId;
        } else {
            warnUnusable("protocol configuration", proto);
        }
    }
    // Skipped for a refused or empty model, which leaves the device's stored rows as they are.
    if (!cfg->params.isEmpty())
        overlayStored(devCfg, devType, devId, cfg);
    proto.closeDb();
    devCfg.closeDb();

    const bool loaded = !cfg->params.isEmpty();
    // For a further device of a loaded model, cfg has served to seed or realign that device's rows
    // and is dropped, and the call still returns true. Appending only at the end keeps indexes
    // already handed out valid.
    if (loaded && !hasCfg(devType, protoId))
        cfgList().append(cfg);
    else
        delete cfg;
    return loaded;
}

bool ProCfgLoad::setAsideDamagedDevCfg()
{
    const QString path = DataFolders::devCfgDb();
    const QString problem = devCfgProblem(path);
    if (problem.isEmpty())
        return true;
    // An empty name means the file could not be moved, and the start-up is told so by false.
    const QString aside = FileAside::keep(path);
    if (aside.isEmpty()) {
        qCWarning(lcProLoad).noquote() << "device configuration" << path << "is unusable (" + problem + ")"
                                       << "and could not be moved aside";
        return false;
    }
    qCWarning(lcProLoad).noquote() << "device configuration" << path << "is unusable (" + problem + "):"
                                   << "kept as" << aside << "and rebuilt from" << DataFolders::protoDb();
    return true;
}

// Test the result for -1 before passing it to getCfg(), whose quint8 parameter would turn it into
// 255.
int ProCfgLoad::findCfgIndex(quint8 devType, quint8 protoId)
{
    const QList<ProCfgStruct *> &list = cfgList();
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i)->devType == devType && list.at(i)->protoId == protoId)
            return i;
    }
    return -1;
}

ProCfgStruct *ProCfgLoad::getCfg(quint8 cfgIndex)
{
    const QList<ProCfgStruct *> &list = cfgList();
    return cfgIndex < list.size() ? list.at(cfgIndex) : nullptr;
}

int ProCfgLoad::getParaIndex(quint8 cfgIndex, quint16 vId)
{
    const ProCfgStruct *cfg = getCfg(cfgIndex);
    return cfg ? getParaIndex(*cfg, vId) : -1;
}

// Computes the position instead of searching, so the vIds of each group must run without gaps or
// duplicates from 0, 1000, 10000 and 20000. With end0 = 6 and end1 = 9, vId 1002 gives 6 + 2 = 8.
// vId 1003 gives 9, which reaches the limit and returns -1 instead of running into the next group.
int ProCfgLoad::getParaIndex(const ProCfgStruct &cfg, quint16 vId)
{
    int index = 0;
    int limit = 0;
    if (vId < 1000) {
        index = vId;
        limit = cfg.end0;
    } else if (vId < 10000) {
        index = cfg.end0 + (vId - 1000);
        limit = cfg.end1;
    } else if (vId < 20000) {
        index = cfg.end1 + (vId - 10000);
        limit = cfg.end2;
    } else {
        index = cfg.end2 + (vId - 20000);
        limit = cfg.total;
    }
    return index < limit ? index : -1;
}

bool ProCfgLoad::hasCfg(quint8 devType, quint8 protoId)
{
    return findCfgIndex(devType, protoId) >= 0;
}

// 0 when the pair is not loaded.
quint16 ProCfgLoad::getParaCount(quint8 devType, quint8 protoId)
{
    const int index = findCfgIndex(devType, protoId);
    return index < 0 ? 0 : cfgList().at(index)->total;
}
