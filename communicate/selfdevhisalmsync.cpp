/*
 * Copies a device's history log into a local table by way of a staging table, as a state machine
 * driven by step(). Two counters read from the device image tell how many entries are new; these
 * are requested one at a time through the image's pass-through slot, decoded and staged. Entries
 * are numbered by age, 1 being the newest, so staged ids shift up whenever the device logs more.
 * Once no id is left to ask for, the staged rows are appended to the copy together and the staging
 * is emptied. setDevice() must come before init(), since the table name holds the device index,
 * and init() before step(), since it creates the tables.
 */
#include "selfdevhisalmsync.h"

#include "DataFolders.h"
#include "ModbusFrame.h"
#include "MySqlite.h"
#include "mydatabase.h"
#include "polltask.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QSqlQueryModel>
#include <QSqlRecord>

Q_LOGGING_CATEGORY(lcHisSync, "main.hisSync")

namespace {

constexpr qint64 kCheckIntervalMs = 1000;
constexpr quint32 kWaitSteps = 30;

// The level is not compared, nor are the log counters that came with a reply, since a row read
// back from the copy has no counters.
bool sameEntry(const HisRecord &a, const HisRecord &b)
{
    return a.hisStrId == b.hisStrId && a.sts == b.sts && a.modId == b.modId && a.date == b.date;
}

// Reads columns by name, so it serves both the staging table and the copy; logPos and logNums are
// not stored and keep their defaults.
HisRecord recordFrom(const QSqlRecord &row)
{
    HisRecord r;
    r.hisStrId = quint16(row.value(QStringLiteral("hisStrId")).toUInt());
    r.sts = quint8(row.value(QStringLiteral("sts")).toUInt());
    r.modId = quint8(row.value(QStringLiteral("modId")).toUInt());
    r.level = quint8(row.value(QStringLiteral("level")).toUInt());
    r.date = row.value(QStringLiteral("date")).toUInt();
    return r;
}

} // namespace

SelfDevHisAlmSync::SelfDevHisAlmSync(MyDataBase *image, QObject *parent)
    : QObject(parent)
    , m_image(image)
{
}

void SelfDevHisAlmSync::setDevice(quint8 addr, quint16 devIdx, quint16 posIdx, quint16 numsIdx)
{
    m_addr = addr;
    m_devIdx = devIdx;
    m_posIdx = posIdx;
    m_numsIdx = numsIdx;
}

QString SelfDevHisAlmSync::tableName() const
{
    return QStringLiteral("dev%1").arg(m_devIdx);
}

void SelfDevHisAlmSync::init()
{
    const QString table = tableName();
    MySqlite tmp(DataFolders::tmpHisLogDb());
    if (tmp.openDb(3)) {
        // Staged ids belong to the copier that fetched them; a new one starts afresh.
        if (!tmp.isTableExist(table))
            tmp.createTable(table, {QStringLiteral("hisId int"), QStringLiteral("hisStrId int"),
                                    QStringLiteral("sts int"), QStringLiteral("modId int"),
                                    QStringLiteral("level int"), QStringLiteral("date int")});
        else
            tmp.clearTable(table);
        tmp.closeDb();
    }

    MySqlite his(DataFolders::hisLogDb());
    bool usable = his.openDb(3);
    if (usable && !his.isTableExist(table)) {
        usable = his.createTable(table, {QStringLiteral("hisStrId int"), QStringLiteral("sts int"),
                                         QStringLiteral("modId int"), QStringLiteral("level int"),
                                         QStringLiteral("date int")});
    } else if (usable) {
        QSqlQueryModel model;
        // Rows are appended oldest first, so the highest id is the newest entry copied; it is
        // where a later search of the device's log ends. An empty table leaves m_lastHis as it
        // was.
        usable = his.selectTable(table, QStringLiteral("where id = (select max(id) from %1)").arg(table), {}, &model);
        if (usable) {
            qCDebug(lcHisSync) << "init select find " << model.rowCount();
            if (model.rowCount() == 1) {
                m_lastHis = recordFrom(model.record(0));
                qCDebug(lcHisSync) << "init last his: " << m_lastHis.hisStrId << m_lastHis.date;
            }
        }
        model.clear();
    }
    if (!usable)
        qCWarning(lcHisSync).noquote() << "history copy" << his.name() << "is unusable (" + his.lastError() + ")";
    his.closeDb();
}

void SelfDevHisAlmSync::step()
{
    step(QDateTime::currentMSecsSinceEpoch());
}

void SelfDevHisAlmSync::step(qint64 nowMs)
{
    // Only the first of three calls does work, so waits counted in steps last three times as many
    // calls.
    if (m_tickCnt++ % 3 != 0)
        return;
    switch (m_step) {
    case eStepCheck:
        if (nowMs - m_lastTime > kCheckIntervalMs)
            checkCounters(nowMs);
        // A check that found new entries sends the first request in the same step.
        if (m_step == eStepGetHis)
            requestNext();
        break;
    case eStepGetHis:
        requestNext();
        break;
    case eStepWaitHis:
        waitReply();
        break;
    case eStepSync:
        syncStep();
        break;
    default:
        m_step = eStepCheck;
        break;
    }
}

void SelfDevHisAlmSync::checkCounters(qint64 nowMs)
{
    double pos = -1;
    double nums = -1;
    // A result of 0 means that no value could be read; -1 then marks the counter, since 0 is a
    // valid reading.
    if (m_image->getVal(m_devIdx, m_posIdx, &pos, 0) == 0)
        pos = -1;
    if (m_image->getVal(m_devIdx, m_numsIdx, &nums, 0) == 0)
        nums = -1;
    qCDebug(lcHisSync) << "currPos: " << pos << " prePos: " << m_prePos << " currlogNums: " << nums
                       << " preHisNums: " << m_preHisNums;
    // An unreadable count must not read as a cleared log.
    if (pos >= 0 && nums >= 0 && (pos != m_prePos || nums != m_preHisNums)) {
        MySqlite tmp(DataFolders::tmpHisLogDb());
        // The new counters are taken over only with the staging open, because its rows may have to
        // be renumbered with them. If it cannot be opened, the old values stay and the next check
        // sees the same difference.
        if (tmp.openDb(3)) {
            if (countersMoved(tmp, quint16(pos), quint16(nums))) {
                m_step = eStepGetHis;
                qCDebug(lcHisSync) << "go eStepGetHis";
            }
            tmp.closeDb();
        }
    }
    // Entries kept after a failed append are tried again at every check, not only once the
    // device logs something new.
    if (m_step == eStepCheck && !m_hisIdList.isEmpty()) {
        m_step = eStepSync;
        m_waitCnt = 0;
    }
    m_lastTime = nowMs;
}

void SelfDevHisAlmSync::requestNext()
{
    const int id = getHisRqstId();
    qCDebug(lcHisSync) << "eStepGetHis get id " << id;
    // No id left means that the new entries are all staged.
    if (id <= 0) {
        m_step = eStepSync;
        qCDebug(lcHisSync) << "go eStepSync";
    } else {
        m_curHisId = quint16(id);
        makeHisRequest(m_curHisId);
        m_step = eStepWaitHis;
        qCDebug(lcHisSync) << "go eStepWaitHis";
    }
    m_waitCnt = 0;
}

void SelfDevHisAlmSync::waitReply()
{
    HisRecord record;
    if (!parseHisReply(&record)) {
        // The count starts at 0 with each request, so the 32nd step without a usable reply gives
        // up on it.
        if (m_waitCnt++ > kWaitSteps)
            m_step = eStepGetHis; // asks for the same id again
        return;
    }
    // Only where the counters gave a bound: entries within the count are new even when they
    // equal the copy's newest (two alike in one second).
    if (m_seekLast && sameEntry(record, m_lastHis)) {
        qCDebug(lcHisSync) << "find last go eStepSync";
        // The match is already in the copy, so only the ids below it are new: a match at id 4
        // leaves 1 to 3.
        m_newHis = quint16(m_curHisId - 1);
        m_seekLast = false;
        m_step = eStepSync;
        return;
    }
    qCDebug(lcHisSync) << "curr his: " << record.hisStrId << record.sts << record.date << record.modId
                       << "last his: " << m_lastHis.hisStrId << m_lastHis.sts << m_lastHis.date
                       << m_lastHis.modId;
    saveHislog(&record);
    // The next id is worked out afresh from the staged ids, so an entry that was not staged is
    // asked for again.
    m_step = eStepGetHis;
}

void SelfDevHisAlmSync::syncStep()
{
    // Reading keeps the two counters polled.
    m_image->getVal(m_devIdx, m_posIdx, nullptr, 0);
    m_image->getVal(m_devIdx, m_numsIdx, nullptr, 0);
    copyTmpHisToLocal();
    // The state is kept after a successful copy too; further calls then find nothing staged and
    // return at once.
    if (m_waitCnt++ > kWaitSteps)
        m_step = eStepCheck;
}

void SelfDevHisAlmSync::makeHisRequest(quint16 id)
{
    QByteArray frame;
    frame.append(char(m_addr));
    frame.append(char(kHisFunc));
    frame.append(char(id >> 8));
    frame.append(char(id & 0xFF));
    frame.append('\0');
    frame.append('\x06');
    // The pass-through frame is sent as it is, so the checksum over the six bytes before it has to
    // be added here.
    const quint16 crc = crc16Make(frame);
    frame.append(char(crc >> 8));
    frame.append(char(crc & 0xFF));
    const QString text = QString::fromLatin1(frame.toHex());
    qCDebug(lcHisSync) << "reqHis: " << text;
    m_image->setStrVal(m_devIdx, MyDataBase::kIndexTrans, text, MyDataBase::eSrcRequest);
}

bool SelfDevHisAlmSync::parseHisReply(HisRecord *out)
{
    QString text;
    // Any result but 1 counts as no reply yet, and the caller goes on waiting.
    if (m_image->getStrVal(m_devIdx, MyDataBase::kIndexTrans, &text, 0) != 1)
        return false;
    qCDebug(lcHisSync) << "rxHis: " << text;
    if (!decodeHisReply(m_addr, transTextToBytes(text), out))
        return false;
    qCDebug(lcHisSync) << "rxHis ok";
    return true;
}

// Finds the lowest id from 1 to m_newHis that is not staged, or -1. It relies on m_hisIdList being
// ascending without duplicates: with 1, 2, 4 staged and m_newHis 5 it gives 3, then 5, then -1.
int SelfDevHisAlmSync::getHisRqstId() const
{
    qCDebug(lcHisSync) << "getHisRqstId, currHisNums: " << m_preHisNums << "new:" << m_newHis << m_hisIdList;
    int pos = 0;
    for (; pos < m_hisIdList.size() && pos < m_newHis; ++pos) {
        if (m_hisIdList.at(pos) != pos + 1)
            return pos + 1;
    }
    if (m_hisIdList.isEmpty())
        return m_newHis > 0 ? 1 : -1;
    const int next = m_hisIdList.last() + 1;
    return next <= m_newHis ? next : -1;
}

void SelfDevHisAlmSync::updataHisId(quint16 k)
{
    qCDebug(lcHisSync) << "updataHisId: " << k;
    // The same shift for each id keeps the list in ascending order.
    for (quint16 &id : m_hisIdList)
        id = quint16(id + k);
}

bool SelfDevHisAlmSync::hasHisId(quint16 id) const
{
    return m_hisIdList.contains(id);
}

void SelfDevHisAlmSync::addHisId(quint16 id)
{
    if (hasHisId(id))
        return;
    // Inserts before the first larger id, which keeps the order that getHisRqstId() needs.
    for (int i = 0; i < m_hisIdList.size(); ++i) {
        if (m_hisIdList.at(i) > id) {
            m_hisIdList.insert(i, id);
            qCDebug(lcHisSync) << "m_hisIdList insert: " << id;
            return;
        }
    }
    m_hisIdList.append(id);
    qCDebug(lcHisSync) << "m_hisIdList append: " << id;
}

void SelfDevHisAlmSync::stage(MySqlite &tmp, const HisRecord &record)
{
    // An entry that could not be staged is fetched again.
    if (tmp.insertLine(tableName(), {QVariant(), m_curHisId, record.hisStrId, record.sts, record.modId,
                                     record.level, record.date}))
        addHisId(m_curHisId);
    else
        qCWarning(lcHisSync) << "staging of history id" << m_curHisId << "failed";
}

// Follows the device's counters: true when they tell of new entries to fetch.
bool SelfDevHisAlmSync::countersMoved(MySqlite &tmp, quint16 pos, quint16 nums)
{
    // Clearing also sets the remembered counters to 0, so the next check sees the remaining
    // entries as a change and fetches the log from its start.
    if (m_preHisNums > nums) {
        clearHis(tmp); // the device's count fell: its log was cleared
        return false;
    }
    if (!m_counted) {
        // Nothing tells how far the copy reaches: the whole log may be new.
        m_counted = true;
        m_newHis = nums;
        // The search goes from the newest entry backwards and ends early at the one that equals
        // m_lastHis.
        m_seekLast = true;
    } else {
        // The advance of the position is the number of entries added. From 10 to 12 gives 2; from
        // 98 to 3 with a count of 100 gives -95 + 100 = 5.
        int d = int(pos) - int(m_prePos);
        const bool wentBack = d <= 0;
        if (wentBack)
            d += nums; // the position wrapped around the ring, or the device reset it
        if (d <= 0)
            return false;
        // Existing entries have become older by d places, so their ids must move before any new id
        // is requested.
        renumber(tmp, d);
        // Entries not yet copied add up over several moves, but no more can be fetched than the
        // device holds.
        m_newHis = quint16(qMin(int(m_newHis) + d, int(nums)));
        // After a step back d may be too large, so the search also ends at the newest copied
        // entry. The flag stays set until that entry is met or the copy is complete.
        m_seekLast = m_seekLast || wentBack;
    }
    m_prePos = pos;
    m_preHisNums = nums;
    return m_newHis > 0;
}

// Table and list must shift by the same amount, or the ids in memory would no longer match the
// staged rows.
void SelfDevHisAlmSync::renumber(MySqlite &tmp, int k)
{
    tmp.updateLine(tableName(), QStringLiteral("hisId = hisId + ?"), {k});
    updataHisId(quint16(k));
}

void SelfDevHisAlmSync::clearHis(MySqlite &tmp)
{
    tmp.clearTable(tableName());
    m_hisIdList.clear();
    m_prePos = 0;
    m_preHisNums = 0;
    m_counted = false;
    m_newHis = 0;
    // The copy goes too, so nothing of it is the newest local entry any more.
    m_lastHis = HisRecord();
    MySqlite his(DataFolders::hisLogDb());
    if (his.openDb(3)) {
        his.clearTable(tableName());
        his.closeDb();
    }
    qCDebug(lcHisSync) << "clearHis";
}

void SelfDevHisAlmSync::saveHislog(const HisRecord *record)
{
    qCDebug(lcHisSync) << "saveHislog";
    MySqlite tmp(DataFolders::tmpHisLogDb());
    if (!tmp.openDb(3))
        return;
    qCDebug(lcHisSync) << "time: " << record->date;
    // The reply carries the device's position at that moment; if it is unchanged, the requested id
    // still means the same entry.
    if (record->logPos == m_prePos) {
        // Nothing was logged in between, so no renumbering is needed.
        stage(tmp, *record);
    } else if (countersMoved(tmp, record->logPos, record->logNums) && !hasHisId(m_curHisId)) {
        stage(tmp, *record);
    }
    tmp.closeDb();
}

void SelfDevHisAlmSync::copyTmpHisToLocal()
{
    qCDebug(lcHisSync) << "copyTmpHisToLocal: " << m_hisIdList.size();
    if (m_hisIdList.isEmpty())
        return;
    const QString table = tableName();
    MySqlite tmp(DataFolders::tmpHisLogDb());
    MySqlite his(DataFolders::hisLogDb());
    // The copy is opened only if the staging could be, so a failure reported here concerns the
    // copy.
    if (tmp.openDb(3) && !his.openDb(3))
        appendFailed(his.lastError());
    if (tmp.isOpen() && his.isOpen()) {
        qCDebug(lcHisSync) << "hisTmpdb hisdb open ok";
        QSqlQueryModel model;
        // Descending ids put the oldest entry first, so the newest gets the highest row id, which
        // init() looks for.
        bool ok = tmp.selectTable(table, QStringLiteral("order by hisId DESC"), {}, &model);
        QList<QVariantList> rows;
        // Ends up as the last row read, the newest; with no rows the former value stays.
        HisRecord newest = m_lastHis;
        if (ok) {
            qCDebug(lcHisSync) << "fetch hisTmpdb: " << model.rowCount();
            for (int r = 0; r < model.rowCount(); ++r) {
                newest = recordFrom(model.record(r));
                rows.append({QVariant(), newest.hisStrId, newest.sts, newest.modId, newest.level, newest.date});
            }
        }
        // Releases the query on the staging table before that table is cleared and the database
        // closed.
        model.clear();
        if (!ok) {
            qCDebug(lcHisSync) << "copyTmpHisToLocal staging read failed, entries kept for the next step";
        } else if (!rows.isEmpty()) {
            // One transaction that deletes nothing: every row is appended, or none is.
            ok = his.replaceLines(table, QStringLiteral("0 = 1"), {}, rows);
            if (ok)
                m_appendFailing = false;
            else
                appendFailed(his.lastError());
        }
        if (ok) {
            // Reached only once the rows are in the copy; clearing the staging earlier would lose
            // them if the append failed.
            m_lastHis = newest;
            tmp.clearTable(table);
            m_hisIdList.clear();
            // The copy now reaches the device's newest entry: its counters count exactly again.
            m_newHis = 0;
            m_seekLast = false;
            qCDebug(lcHisSync) << "copyTmpHisToLocal do ok";
        }
    }
    tmp.closeDb();
    his.closeDb();
}

void SelfDevHisAlmSync::appendFailed(const QString &reason)
{
    // The entries stay staged and every sync step tries again: one warning for the whole run.
    if (m_appendFailing) {
        qCDebug(lcHisSync) << "copyTmpHisToLocal append failed, entries kept for the next step";
        return;
    }
    m_appendFailing = true;
    qCWarning(lcHisSync).noquote() << "history copy" << DataFolders::hisLogDb() << "append failed ("
        + reason + "):" << m_hisIdList.size() << "staged entries kept and tried again until it succeeds";
}
