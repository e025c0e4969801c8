/*
 * Answers page requests from the device image and takes their writes into it. dealCmdData finds
 * the device and the id list, lets the read, write or answer branch collect rows under the image's
 * lock, then releases it, wakes the serial engine after a write and hands the rows to the
 * receiver. Commands to clear record tables take a second path: they wait in the local device's
 * values until clearRecordCmd, called periodically, carries them out.
 */
#include "dataanalysis.h"

#include "MySqlite.h"
#include "ProCfgLoad.h"
#include "RecordDb.h"
#include "datarecv.h"
#include "mydatabase.h"
#include "valueformat.h"

#include <cmath>
#include <utility>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using Row = QMap<QString, QString>;

// Filled in place, the text moved in: a row built apart and then appended would be copied once
// more, and every copy of a text counts its references up and down again.
void appendValueRow(DataAnalysis::Rows *rows, QString text)
{
    rows->append(Row());
    rows->last()[QStringLiteral("0")] = std::move(text);
}

Row stsRow(bool ok)
{
    return Row{{QStringLiteral("sts"), ok ? QStringLiteral("1") : QStringLiteral("0")}};
}

// One row per element of the JSON array held by a text; keys and whole-number values.
void appendJsonRows(const QString &text, DataAnalysis::Rows *rows)
{
    // Text that does not parse, or holds something other than an array, adds no rows.
    const QJsonDocument doc = QJsonDocument::fromJson(text.simplified().toLatin1());
    if (!doc.isArray())
        return;
    const QJsonArray elements = doc.array();
    for (const QJsonValue &element : elements) {
        Row row;
        // An element that is not an object still gives an empty row. A value that is not a whole
        // number becomes 0: [{"a":3,"b":"x"}] gives one row with a = 3 and b = 0.
        const QJsonObject object = element.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            row.insert(it.key(), QString::number(it.value().toInt(0)));
        rows->append(row);
    }
}

// Write functions the line knows.
bool isKnownWriteFunction(const QString &wFunc)
{
    bool ok = false;
    const int code = wFunc.toInt(&ok);
    return ok && (code == 5 || code == 6 || code == 15 || code == 16 || code == 104 || code == 105);
}

// The pending flag is the command and the value its argument: nonzero clears the table, 0 only
// drops the flag. The caller holds the image's lock, also while the table is cleared.
void clearOnCommand(DevDataStruct *local, int index, const QString &table)
{
    ValStruct *val = local->values.value(index);
    if (!val || !(val->flags & eValWritePending))
        return;
    if (val->wValue != 0) {
        recordDb().clearTable(table);
        val->wValue = 0;
    }
    // Dropped in both cases, so one write clears at most once.
    val->flags &= ~static_cast<quint32>(eValWritePending);
}

} // namespace

DataAnalysis::DataAnalysis(QObject *parent)
    : QObject(parent)
{
}

void DataAnalysis::dealCmdData(RequestRecord *cmd, DataRecv *recv)
{
    if (!cmd)
        return;
    // Only the low byte counts, so a readBit of -1 becomes 255 and is turned away by the range
    // check below.
    const int type = cmd->type & 0xFF;
    const int readBit = cmd->readBit & 0xFF;
    Rows rows;
    StsVal sts = eStsOk;
    {
        // The lock ends with this block, before the receiver is called, because a reply slot may
        // make a request of its own that locks again.
        QMutexLocker locker(g_dataBase.mutex());
        const int device = g_dataBase.getDevIndex(static_cast<quint8>(cmd->devType),
                                                  static_cast<quint8>(cmd->devId));
        const DevDataStruct *table = g_dataBase.devData(device);
        // Here the requester gets no reply at all, while an unknown type such as 4 is answered
        // with eStsFail.
        if (type == 0 || readBit > 15 || !table || cmd->vIdList.isEmpty())
            return;
        // A reference into the cache: idsOf must not be called again while ids is in use, as it
        // may empty the cache.
        const QList<quint16> &ids = idsOf(cmd->vIdList);
        const auto cfgIndex = static_cast<quint8>(table->cfgIndex);
        const bool jsonList = recv && (recv->recvType() == DataRecv::eRecvJsonList
                                       || recv->recvType() == DataRecv::eRecvAlarmList);
        if (type == 1)
            readRows(static_cast<quint16>(device), cfgIndex, ids, readBit, jsonList, &rows);
        else if (type == 2)
            sts = writeRows(static_cast<quint16>(device), cfgIndex, ids, cmd->value, &rows);
        else if (type == 3)
            answerRows(*table, cfgIndex, ids, &rows);
        else
            sts = eStsFail;
    }
    if (type == 2)
        g_dataBase.threadCtl().requestQueued();
    qCDebug(lcDataBase) << "communicate\\dataanalysis" << 188 << "newData=" << rows;
    // Straight to this requester's receiver: a shared signal connected per request would also
    // reach the receivers of requests made from inside a reply slot.
    if (recv) {
        QByteArray rx;
        recv->recvUpdateData(rx, rows, sts, cmd->frameId);
    }
}

// Parses each distinct text once. The key is the exact text, so "1,2" and "1, 2" take two entries.
const QList<quint16> &DataAnalysis::idsOf(const QString &vIdList)
{
    auto it = m_idLists.constFind(vIdList);
    if (it != m_idLists.constEnd())
        return *it;
    // Pages ask with a few fixed texts; a caller that makes new ones cannot grow this for ever.
    if (m_idLists.size() >= kIdListCacheSize)
        m_idLists.clear();
    QList<quint16> ids;
    MyDataBase::parseIdList(vIdList, &ids);
    // Returns the stored list, not the local one, which ends with this call.
    return *m_idLists.insert(vIdList, ids);
}

// Unknown ids are skipped without a row, so rows match ids by position only when all are known:
// for 5, 9, 7 with 9 unknown, the second row belongs to 7.
void DataAnalysis::readRows(quint16 device, quint8 cfgIndex, const QList<quint16> &ids,
                            int readBit, bool jsonList, Rows *rows)
{
    const ProCfgStruct *cfg = ProCfgLoad::getCfg(cfgIndex);
    if (!cfg)
        return;
    rows->reserve(rows->size() + ids.size());
    MyDataBase::Reader reader(g_dataBase, device, readBit);
    for (quint16 vId : ids) {
        const int index = ProCfgLoad::getParaIndex(*cfg, vId);
        if (index < 0)
            continue;
        const quint32 vType = cfg->params.at(index)->vType;
        const auto para = static_cast<quint16>(index);
        if (jsonList) {
            // In this form one text parameter can add many rows or none, depending on its array.
            if (vType == 1) {
                QString text;
                reader.getStrVal(para, &text);
                appendJsonRows(text, rows);
            } else {
                appendValueRow(rows, QStringLiteral("0"));
            }
        } else if (vType == 0) {
            double value = 0;
            reader.getVal(para, &value);
            appendValueRow(rows, formatValue(value));
        } else if (vType == 1) {
            QString text;
            reader.getStrVal(para, &text);
            appendValueRow(rows, std::move(text));
        } else {
            // Other types still get a row, which keeps later rows in place.
            appendValueRow(rows, QStringLiteral("0"));
        }
    }
}

void DataAnalysis::answerRows(const DevDataStruct &table, quint8 cfgIndex, const QList<quint16> &ids,
                              Rows *rows)
{
    // Indexed directly by writeAnswer, so the order must follow its values, and a new answer state
    // needs a word here.
    static const char *const kWords[] = {"none", "waiting", "accepted", "refused", "unanswered"};
    for (quint16 vId : ids) {
        const int index = ProCfgLoad::getParaIndex(cfgIndex, vId);
        if (index < 0 || index >= table.values.size())
            continue;
        const auto answer = static_cast<int>(table.values.at(index)->writeAnswer);
        rows->append(Row{{QStringLiteral("answer"), QLatin1String(kWords[answer])}});
    }
}

StsVal DataAnalysis::writeRows(quint16 device, quint8 cfgIndex, const QList<quint16> &ids,
                               const QString &value, Rows *rows)
{
    // A single id takes the whole text, commas included. With several ids the counts must agree
    // before anything is written: three ids with "1,2" fail as a whole.
    const QStringList values = ids.size() == 1 ? QStringList{value} : value.split(QLatin1Char(','));
    if (values.size() != ids.size())
        return eStsFail;
    const ProCfgStruct *cfg = ProCfgLoad::getCfg(cfgIndex);
    for (int i = 0; i < ids.size(); ++i) {
        const int index = ProCfgLoad::getParaIndex(cfgIndex, ids.at(i));
        if (index < 0 || !cfg)
            continue;
        rows->append(stsRow(writeOne(device, static_cast<quint16>(index), cfg,
                                     cfg->params.at(index), values.at(i))));
    }
    // This covers the request's form only. Each write reports its own result in its sts row, so
    // for two numeric ids "1,x" refuses the second and still returns eStsOk.
    return eStsOk;
}

bool DataAnalysis::writeOne(quint16 device, quint16 index, const ProCfgStruct *cfg,
                            const ParaCfgStruct *para, const QString &text)
{
    // The pass-through parameter carries raw bytes to the UPS line: no page may fill it.
    if (index == MyDataBase::kIndexTrans)
        return false;
    if (para->vType == 0) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        qCDebug(lcDataBase) << "isToDoubleOk: " << (ok ? "true" : "false");
        if (!ok || !std::isfinite(value) || !mayWrite(device, index, cfg, para))
            return false;
        return g_dataBase.setVal(device, index, value, 0, MyDataBase::eSrcRequest);
    }
    if (para->vType == 1) {
        qCDebug(lcDataBase) << "set string: " << text;
        if (!mayWrite(device, index, cfg, para))
            return false;
        return g_dataBase.setStrVal(device, index, text, MyDataBase::eSrcRequest);
    }
    return false;
}

// Decides before the image is changed; the caller holds its lock. A numeric parameter with wFunc
// "6" may pass, one with "3" is refused, and a text parameter passes only with an empty wFunc.
bool DataAnalysis::mayWrite(quint16 device, quint16 index, const ProCfgStruct *cfg,
                            const ParaCfgStruct *para)
{
    const DevDataStruct *table = g_dataBase.devData(device);
    const ValStruct *val = table ? table->values.value(index) : nullptr;
    if (!val || !(val->flags & eValWritable))
        return false;
    if (para->wFunc.isEmpty())
        return true; // kept in the image and devCfg only
    // A write the line cannot carry must not be reported as accepted: text has no encoding,
    // unknown functions are never sent and the text protocol sends no writes.
    const ParaCfgStruct *protocol = cfg->params.value(0);
    return para->vType == 0 && isKnownWriteFunction(para->wFunc)
           && !(protocol && protocol->def == QLatin1String("string"));
}

// Run from CThreadCtl's timer. hasWrites spares the look at the single commands when nothing was
// written; it is reset under the same lock that covers the checks, so a request cannot add a write
// in between and have it forgotten.
void clearRecordCmd()
{
    QMutexLocker locker(g_dataBase.mutex());
    DevDataStruct *local = g_dataBase.devData(0);
    if (!local || !local->hasWrites)
        return;
    clearOnCommand(local, MyDataBase::eLocalClearHislog, QStringLiteral("hislog"));
    clearOnCommand(local, MyDataBase::eLocalClearDevData, QStringLiteral("devData"));
    local->hasWrites = false;
}
