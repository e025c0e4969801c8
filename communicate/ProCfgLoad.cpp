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
const char *const kDevCfgWhere = "devType = ? and devId = ?";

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
    if (!QFileInfo::exists(path))
        return QString();
    MySqlite db(path);
    QString problem;
    if (!db.openDb(3)) {
        problem = db.lastError();
    } else {
        problem = db.integrityProblem();
        const QString table = QString::fromLatin1(kDevCfgTable);
        if (problem.isEmpty() && !db.getTables().isEmpty()) {
            const QStringList present = db.columns(table);
            if (present.isEmpty())
                problem = QStringLiteral("no table %1").arg(table);
            for (const QString &def : devCfgColumnDefs()) {
                const QString column = def.section(QLatin1Char(' '), 0, 0);
                if (problem.isEmpty() && !present.contains(column))
                    problem = QStringLiteral("table %1 has no column %2").arg(table, column);
            }
        }
    }
    db.closeDb();
    return problem;
}

// Engine settings (protocol name, block limits, pass-through) always follow the model.
const quint16 kLastEngineVId = 4;

// Held for the whole run and never freed: the worker may read configurations until the end.
QList<ProCfgStruct *> &cfgList()
{
    static auto *list = new QList<ProCfgStruct *>;
    return *list;
}

template <typename T>
T narrow(const QVariant &value)
{
    return static_cast<T>(value.toLongLong());
}

ParaCfgStruct *paraFromRecord(const QSqlRecord &r)
{
    auto *p = new ParaCfgStruct;
    p->vId = narrow<quint16>(r.value(QStringLiteral("vId")));
    p->vNameId = narrow<quint16>(r.value(QStringLiteral("vNameId")));
    p->vType = narrow<quint32>(r.value(QStringLiteral("vType")));
    p->vPrec = narrow<quint16>(r.value(QStringLiteral("vPrec")));
    if (p->vPrec == 0)
        p->vPrec = 1; // readers divide by it
    p->vUnit = narrow<quint16>(r.value(QStringLiteral("vUnit")));
    p->dBase = r.value(QStringLiteral("dBase")).toLongLong() == 1;
    p->aLevel = narrow<quint16>(r.value(QStringLiteral("aLevel")));
    p->north = r.value(QStringLiteral("north")).toLongLong() == 1;
    p->disp = narrow<quint32>(r.value(QStringLiteral("disp")));
    p->map = r.value(QStringLiteral("map")).toString();
    p->max = static_cast<float>(r.value(QStringLiteral("max")).toDouble());
    p->min = static_cast<float>(r.value(QStringLiteral("min")).toDouble());
    p->def = r.value(QStringLiteral("def")).toString();
    p->auth = narrow<quint32>(r.value(QStringLiteral("auth")));
    p->rFunc = r.value(QStringLiteral("rFunc")).toString();
    p->rAddr = narrow<quint16>(r.value(QStringLiteral("rAddr")));
    p->rCycl = narrow<quint32>(r.value(QStringLiteral("rCycl")));
    p->wFunc = r.value(QStringLiteral("wFunc")).toString();
    p->wAddr = narrow<quint16>(r.value(QStringLiteral("wAddr")));
    p->pvType = narrow<quint32>(r.value(QStringLiteral("pvType")));
    p->bytes = narrow<quint16>(r.value(QStringLiteral("bytes")));
    p->sBit = narrow<quint16>(r.value(QStringLiteral("sBit")));
    p->eBit = narrow<quint16>(r.value(QStringLiteral("eBit")));
    p->coff = static_cast<float>(r.value(QStringLiteral("coff")).toDouble());
    p->bID = narrow<quint16>(r.value(QStringLiteral("bID")));
    p->reuse = narrow<quint16>(r.value(QStringLiteral("reuse")));
    p->reOff = narrow<quint16>(r.value(QStringLiteral("reOff")));
    p->joint = r.value(QStringLiteral("joint")).toString();
    if (p->vId >= 1000 && p->vId <= 9999 && !p->joint.isEmpty())
        parseIdList(p->joint, &p->jointIds);
    return p;
}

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
    if (rows.size() != cfg.params.size())
        return false;
    for (int i = 0; i < rows.size(); ++i) {
        const StoredRow &row = rows.at(i);
        const ParaCfgStruct *p = cfg.params.at(i);
        if (row.vId != p->vId)
            return false;
        if (p->vId <= kLastEngineVId && (row.aLevel != p->aLevel || row.def != p->def))
            return false;
    }
    return true;
}

QVariantList devCfgRow(quint8 devType, quint8 devId, const ParaCfgStruct &p)
{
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
    for (ParaCfgStruct *p : cfg->params) {
        const auto old = byVId.constFind(p->vId);
        if (p->vId > kLastEngineVId && old != byVId.constEnd()) {
            p->aLevel = old->aLevel;
            p->def = old->def;
        }
        lines.append(devCfgRow(devType, devId, *p));
    }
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
        QSqlQueryModel model;
        if (proto.selectTable(QStringLiteral("DEVPROTO"),
                              QStringLiteral("where devType = ? and protoId = ? order by vId"),
                              {devType, protoId}, &model)) {
            for (int i = 0; i < model.rowCount(); ++i) {
                ParaCfgStruct *p = paraFromRecord(model.record(i));
                countPara(cfg, p->vId);
                cfg->params.append(p);
            }
            if (cfg->params.isEmpty())
                qCWarning(lcProLoad).noquote() << "protocol configuration" << proto.name()
                                               << "holds no parameters for device type" << devType
                                               << "model" << protoId;
        } else {
            warnUnusable("protocol configuration", proto);
        }
    }
    if (!cfg->params.isEmpty())
        overlayStored(devCfg, devType, devId, cfg);
    proto.closeDb();
    devCfg.closeDb();

    const bool loaded = !cfg->params.isEmpty();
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
    if (!cfg)
        return -1;
    int index = 0;
    int limit = 0;
    if (vId < 1000) {
        index = vId;
        limit = cfg->end0;
    } else if (vId < 10000) {
        index = cfg->end0 + (vId - 1000);
        limit = cfg->end1;
    } else if (vId < 20000) {
        index = cfg->end1 + (vId - 10000);
        limit = cfg->end2;
    } else {
        index = cfg->end2 + (vId - 20000);
        limit = cfg->total;
    }
    return index < limit ? index : -1;
}

bool ProCfgLoad::hasCfg(quint8 devType, quint8 protoId)
{
    return findCfgIndex(devType, protoId) >= 0;
}

quint16 ProCfgLoad::getParaCount(quint8 devType, quint8 protoId)
{
    const int index = findCfgIndex(devType, protoId);
    return index < 0 ? 0 : cfgList().at(index)->total;
}
