// The identity page's configuration import, its row check only (the harness has no device side,
// so nothing is ever written): a fuzzed workbook checked against the settings groups of a model
// of the sample configuration. The check refuses or accepts the workbook whole: every row it
// read is written, skipped or refused; a good result names only settable parameters, each once,
// with a value in its range that the write's comma list carries as one field, read back from
// the very cells of its row; a workbook read only in part or without its sheet is no good.
//
// Input: byte 0 picks the model, the rest is the workbook file.
//
// UPS_FUZZ_WRITE_SEEDS=DIR writes the panel's own export of every model, with a value each
// parameter takes, into DIR (tests/fuzz/cfgimport_seeds.py rewrites them with openpyxl).
#include "Protocol.h"
#include "configworkbook.h"
#include "fuzzsupport.h"
#include "xlsxcell.h"
#include "xlsxdocument.h"
#include "xlsxworksheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QVariant>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

struct Model {
    int proto = 0;
    QList<GroupStruct> groups;
};

QList<Model> loadModels()
{
    QList<Model> models;
    FUZZ_CHECK(FuzzSupport::copyProtoDb());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("proto"));
        db.setDatabaseName(QStringLiteral("cfg/proto.db"));
        FUZZ_CHECK(db.open());
        QSet<DevProtoKey> keys;
        for (int proto = 0; proto < 8; ++proto)
            keys.insert(DevProtoKey{2, proto});
        Protocol protocol;
        FUZZ_CHECK(protocol.loadProtocol(keys, &db, 4)); // the highest level sees every group
        const ProtocolMap &all = protocol.getAllProtocol();
        for (auto it = all.constBegin(); it != all.constEnd(); ++it)
            if (!it->value(QStringLiteral("set")).isEmpty())
                models.append(Model{it.key().proto, it->value(QStringLiteral("set"))});
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("proto"));
    return models;
}

const QList<Model> &models()
{
    static const QList<Model> all = loadModels();
    return all;
}

// The settable parameters of groups, as the import may write them.
QHash<qint64, ParaStruct> settable(const QList<GroupStruct> &groups)
{
    QHash<qint64, ParaStruct> out;
    for (const GroupStruct &group : groups) {
        if (group.f4 == 0)
            continue;
        for (const ParaStruct &para : group.paras)
            if (para.editType == 3 || para.editType == 4 || para.editType == 6 || para.editType == 8)
                out.insert(para.varID, para);
    }
    return out;
}

bool inRange(const ParaStruct &para, const QString &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return false;
    if (para.editType == 3)
        return float(number) >= para.minValue && float(number) <= para.maxValue;
    if (number != std::floor(number))
        return false;
    if (para.editType == 8)
        return number >= 0 && number <= 23 * 60 + 59;
    return number >= INT32_MIN && number <= INT32_MAX && para.items.contains(qint32(number));
}

bool ascending(const QList<int> &rows)
{
    for (int i = 1; i < rows.size(); ++i)
        if (rows.at(i) <= rows.at(i - 1))
            return false;
    return rows.isEmpty() || rows.first() >= 2;
}

// The cell holds the number, as a number or as a text.
bool cellHoldsNumber(const QXlsx::Cell *cell, qint64 number)
{
    if (!cell)
        return false;
    const QVariant value = cell->value();
    if (value.type() == QVariant::Double)
        return value.toDouble() == double(number);
    bool ok = false;
    return value.type() == QVariant::String && value.toString().trimmed().toDouble(&ok) == double(number) && ok;
}

// The cell holds what the plan took from it: the same number, or the same text.
bool cellHoldsValue(const QXlsx::Cell *cell, const QString &text)
{
    if (!cell)
        return false;
    const QVariant value = cell->value();
    if (value.type() == QVariant::Double)
        return text.toDouble() == value.toDouble();
    return value.type() == QVariant::String && value.toString().trimmed() == text;
}

void checkPlan(const QString &path, const Model &model)
{
    const ConfigWorkbook::Import plan = ConfigWorkbook::read(path, model.groups);
    FUZZ_CHECK(plan.rows.size() == plan.ids.size() && plan.ids.size() == plan.values.size());
    FUZZ_CHECK(ascending(plan.rows) && ascending(plan.refusedRows));
    FUZZ_CHECK(plan.refusedWhy.size() == plan.refusedRows.size());   // a reason for every refused row

    const QXlsx::Document doc(path);
    const QXlsx::Worksheet *sheet = ConfigWorkbook::setSheet(doc);
    FUZZ_CHECK(plan.sheetFound == (sheet != nullptr));
    if (!plan.sheetFound) {
        FUZZ_CHECK(!plan.good());
        FUZZ_CHECK(plan.rowsRead == 0 && plan.skipped == 0 && plan.rows.isEmpty() && plan.refusedRows.isEmpty());
        return;
    }
    // Every row read is accounted for once.
    FUZZ_CHECK(plan.rowsRead == plan.rows.size() + plan.skipped + plan.refusedRows.size());
    for (const int row : plan.refusedRows)
        FUZZ_CHECK(!plan.rows.contains(row));
    if (!plan.good())
        return;

    const QHash<qint64, ParaStruct> paras = settable(model.groups);
    QSet<QString> seen;
    for (int i = 0; i < plan.ids.size(); ++i) {
        const QString &id = plan.ids.at(i);
        const QString &value = plan.values.at(i);
        FUZZ_CHECK(!seen.contains(id));
        seen.insert(id);
        bool ok = false;
        const qint64 number = id.toLongLong(&ok);
        FUZZ_CHECK(ok && paras.contains(number));
        FUZZ_CHECK(!value.isEmpty() && !value.contains(QLatin1Char(',')));
        FUZZ_CHECK(inRange(paras.value(number), value));
        FUZZ_CHECK(cellHoldsNumber(sheet->cellAt(plan.rows.at(i), 2), number));
        FUZZ_CHECK(cellHoldsValue(sheet->cellAt(plan.rows.at(i), 3), value));
    }
    // The write's two comma lists carry one field per parameter.
    const QString ids = plan.ids.join(QLatin1Char(','));
    const QString values = plan.values.join(QLatin1Char(','));
    FUZZ_CHECK(plan.ids.isEmpty() || ids.split(QLatin1Char(',')).size() == plan.ids.size());
    FUZZ_CHECK(plan.ids.isEmpty() || values.split(QLatin1Char(',')).size() == plan.values.size());
}

// A value each parameter takes, as the device would give it.
QString goodValue(const ParaStruct &para)
{
    switch (para.editType) {
    case 3:
        return ConfigWorkbook::numberText(para.minValue);
    case 4:
    case 6:
        return para.items.isEmpty() ? QString() : QString::number(para.items.first());
    case 8:
        return QStringLiteral("605");
    default:
        return QStringLiteral("0");
    }
}

void writeSeeds(const QString &dir)
{
    QDir().mkpath(dir);
    for (int m = 0; m < models().size(); ++m) {
        const Model &model = models().at(m);
        QVector<CfgItemStruct> items = ConfigWorkbook::items(model.groups);
        const QHash<qint64, ParaStruct> paras = settable(model.groups);
        for (CfgItemStruct &item : items)
            item.value = paras.contains(item.vId) ? goodValue(paras.value(item.vId)) : QStringLiteral("0");
        const QString file = QStringLiteral("%1/export-%2.xlsx").arg(dir).arg(model.proto);
        QFile seed(QStringLiteral("%1/export-%2").arg(dir).arg(model.proto));
        FUZZ_CHECK(ConfigWorkbook::save(items, file));
        QFile workbook(file);
        FUZZ_CHECK(workbook.open(QIODevice::ReadOnly) && seed.open(QIODevice::WriteOnly));
        seed.write(QByteArray(1, char(m)) + workbook.readAll());
        workbook.remove();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    FUZZ_CHECK(!models().isEmpty());
    FuzzSupport::writeSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // Named by the process, so a smoke run and a long run side by side keep apart.
    static const QString path = QStringLiteral("work/input-%1.xlsx").arg(QCoreApplication::applicationPid());
    FuzzSupport::writeFile(path, data + 1, size - 1);
    checkPlan(path, models().at(data[0] % models().size()));
    return 0;
}
