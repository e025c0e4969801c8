/*
 * Keeps the image of all devices: an info record and a value table for each, filled from the
 * protocol configuration, the stored defaults and the device file. Device readings and user
 * requests both enter through setVal and setStrVal, which tell them apart by source. Alarm changes
 * found there are queued per table; updateDevState drains the queues into the active list, the log
 * and the summary parameters of device 0. Methods call one another with the mutex held, so it must
 * be recursive.
 */
#include "mydatabase.h"

#include "DataFolders.h"
#include "DevProFile.h"
#include "IdList.h"
#include "MySqlite.h"
#include "ProCfgLoad.h"
#include "RecordDb.h"
#include "Utilities.h"
#include "devdatasave.h"
#include "valueformat.h"

#include <algorithm>

#include <QDateTime>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTimer>

Q_LOGGING_CATEGORY(lcDataBase, "main.dataBase", QtWarningMsg)

MyDataBase g_dataBase;

namespace {

// Starting values of onlineCount; being above 0, they let a new table count as linked before the
// first reply.
constexpr quint16 kLocalLink = 30;
constexpr quint16 kExternalLink = 20;

// The vId group (0 to 3) of a parameter index.
int groupOf(const ProCfgStruct *cfg, int index)
{
    // The ends are exclusive: with end0 = 2, end1 = 10 and end2 = 30, index 2 is in group 1, index
    // 10 in group 2 and index 30 in group 3. Group 1 holds the state points, which start at 1, and
    // group 3 the writable parameters.
    if (index < cfg->end0)
        return 0;
    if (index < cfg->end1)
        return 1;
    if (index < cfg->end2)
        return 2;
    return 3;
}

QJsonObject alarmJson(const AlarmStruct &alarm)
{
    QJsonObject object;
    object.insert(QStringLiteral("almLevel"), alarm.almLevel);
    object.insert(QStringLiteral("bId"), alarm.bId);
    object.insert(QStringLiteral("devId"), alarm.devId);
    object.insert(QStringLiteral("devType"), alarm.devType);
    object.insert(QStringLiteral("nameStrId"), alarm.nameStrId);
    // Fixed at 1, since the active list holds started alarms only.
    object.insert(QStringLiteral("sts"), 1);
    object.insert(QStringLiteral("time"), alarm.time);
    return object;
}

struct DevCfgRow {
    quint16 vId = 0;
    QString def;
};

// The devCfg rows of one device in vId order; empty when the database does not open.
QList<DevCfgRow> readDevCfgRows(quint8 devType, quint8 devId)
{
    QList<DevCfgRow> rows;
    MySqlite db(DataFolders::devCfgDb());
    if (!db.openDb(1))
        return rows;
    QSqlQueryModel model;
    if (db.selectTable(QStringLiteral("devCfg"),
                       QStringLiteral("where devType = ? and devId = ? order by vId"),
                       {devType, devId}, &model)) {
        for (int r = 0; r < model.rowCount(); ++r) {
            const QSqlRecord record = model.record(r);
            rows.append({static_cast<quint16>(record.value(QStringLiteral("vId")).toUInt()),
                         record.value(QStringLiteral("def")).toString()});
        }
    }
    model.clear(); // the query must end before the connection goes
    db.closeDb();
    return rows;
}

} // namespace

MyDataBase::MyDataBase(QObject *parent)
    : QObject(parent)
{
}

MyDataBase::~MyDataBase()
{
    clearDevList();
}

// The record stays owned by the image and goes with clearDevList, so a caller must hold the mutex
// for as long as it uses the pointer, not just for this call. The same holds for devData.
DevInfoStruct *MyDataBase::devInfo(int device) const
{
    QMutexLocker locker(&m_mutex);
    return device >= 0 && device < m_devList.size() ? m_devList.at(device) : nullptr;
}

DevDataStruct *MyDataBase::devData(int device) const
{
    // While the list is being loaded there can be more devices than tables; a device without its
    // table gives null.
    QMutexLocker locker(&m_mutex);
    if (device < 0 || device >= m_devList.size() || device >= m_devData.size())
        return nullptr;
    return m_devData.at(device);
}

ProCfgStruct *MyDataBase::devCfg(int device) const
{
    const DevDataStruct *table = devData(device);
    return table ? ProCfgLoad::getCfg(static_cast<quint8>(table->cfgIndex)) : nullptr;
}

// Resolves table and configuration once, so that a Reader can read many parameters without
// repeating it. The caller holds the mutex.
MyDataBase::DeviceRef MyDataBase::lookupDevice(quint16 device) const
{
    DeviceRef ref;
    ref.table = devData(device);
    if (ref.table)
        ref.cfg = ProCfgLoad::getCfg(static_cast<quint8>(ref.table->cfgIndex));
    return ref;
}

// Sets val only when device, configuration, index and value type all fit, so callers need to test
// nothing but val. The type check keeps a numeric access from reaching a text slot and the other
// way round.
MyDataBase::SlotRef MyDataBase::lookupSlot(const DeviceRef &device, quint16 parameter, quint32 vType)
{
    SlotRef slot;
    slot.table = device.table;
    slot.cfg = device.cfg;
    if (!slot.table || !slot.cfg || parameter >= slot.cfg->params.size()
        || parameter >= slot.table->values.size())
        return slot;
    ParaCfgStruct *para = slot.cfg->params.at(parameter);
    if (para->vType != vType)
        return slot;
    slot.para = para;
    slot.val = slot.table->values.at(parameter);
    return slot;
}

MyDataBase::SlotRef MyDataBase::lookup(quint16 device, quint16 parameter, quint32 vType) const
{
    return lookupSlot(lookupDevice(device), parameter, vType);
}

int MyDataBase::markRead(ValStruct *val, int readBit)
{
    // Only the sixteen read marks: a reader number must never touch the state bits above them.
    const quint32 mark = 1u << (static_cast<unsigned>(readBit) & 0xFu);
    if (val->flags & mark)
        return 2;
    val->flags |= mark;
    return 1;
}

int MyDataBase::getDevIndex(quint8 devType, quint8 devId) const
{
    QMutexLocker locker(&m_mutex);
    qCDebug(lcDataBase) << "devTypeId " << int(devType) << " devId " << int(devId)
                        << " m_devList " << m_devList.size();
    for (int i = 0; i < m_devList.size(); ++i) {
        const DevInfoStruct *info = m_devList.at(i);
        qCDebug(lcDataBase) << "devType: " << int(info->devType) << " devId " << int(info->devId);
        if (info->devType == devType && info->devId == devId)
            return i;
    }
    return -1;
}

// Locks and resolves the device for this one read. On 0 the output keeps what the caller put
// there, which several callers use as their default.
int MyDataBase::getVal(quint16 device, quint16 parameter, double *out, int readBit)
{
    return Reader(*this, device, readBit).getVal(parameter, out);
}

int MyDataBase::getStrVal(quint16 device, quint16 parameter, QString *out, int readBit)
{
    return Reader(*this, device, readBit).getStrVal(parameter, out);
}

// The lock is held for the Reader's whole life, so its reads all see one state of the image.
// m_locker must be declared before m_device, because members are initialised in declaration order
// and the lookup needs the lock.
MyDataBase::Reader::Reader(MyDataBase &image, quint16 device, int readBit)
    : m_locker(&image.m_mutex)
    , m_device(image.lookupDevice(device))
    , m_readBit(readBit)
{
}

int MyDataBase::Reader::getVal(quint16 parameter, double *out)
{
    const SlotRef slot = lookupSlot(m_device, parameter, 0);
    if (!slot.val)
        return 0;
    // Only the copy handed out is rounded; the slot keeps the full value. A null out still sets
    // the read mark.
    if (out)
        *out = roundToSteps(slot.val->value, slot.para->vPrec);
    return markRead(slot.val, m_readBit);
}

int MyDataBase::Reader::getStrVal(quint16 parameter, QString *out)
{
    const SlotRef slot = lookupSlot(m_device, parameter, 1);
    if (!slot.val)
        return 0;
    if (out)
        *out = slot.val->strValue;
    return markRead(slot.val, m_readBit);
}

// Stores a numeric value from a request or from the device. False means there is no numeric slot
// or a request lies outside min to max; true does not prove a change, since a request to a slot
// that is not writable and an unknown source are accepted without effect.
bool MyDataBase::setVal(quint16 device, quint16 parameter, double value, double raw, int source)
{
    QMutexLocker locker(&m_mutex);
    const SlotRef slot = lookup(device, parameter, 0);
    if (!slot.val)
        return false;
    ValStruct *val = slot.val;
    const ParaCfgStruct *para = slot.para;

    if (source == eSrcRequest) {
        if (value > static_cast<double>(para->max) || value < static_cast<double>(para->min))
            return false;
        if (!(val->flags & eValWritable))
            return true;
        // The pending value is kept apart from value, which goes on showing what the device last
        // reported until the write is confirmed by a new reading.
        val->wValue = value;
        val->flags |= eValWritePending;
        slot.table->hasWrites = true;
        // A write function means that the parameter lives in the device. Without one, the panel
        // itself is the owner: the value applies at once and becomes the stored default.
        if (!para->wFunc.isEmpty()) {
            val->writeAnswer = WriteAnswer::Waiting;
            return true; // the worker sends it; the device reports the new value
        }
        val->writeAnswer = WriteAnswer::None;
        val->value = value;
        // The stored default is in raw form, the value in mapped form; createDevData maps it back
        // with mapReadVal at the next load.
        const double stored = para->map.isEmpty() ? value : ProCfgLoad::mapWriteVal(para->map, value);
        slot.para->def = formatValue(stored);
        storeDefault(device, para, slot.para->def);
        return true;
    }
    if (source != eSrcDevice)
        return true;

    const int group = groupOf(slot.cfg, parameter);
    // Alarm points know 1 for normal and 2 for alarm, and only a step between these two is stored
    // and queued. Repeating the same state queues nothing, and any other reading, such as 0 or 3,
    // leaves the old state in place.
    if (group == 1 && para->aLevel != 0) {
        if (value == 1 && val->value == 2) {
            val->value = 1;
            queueAlarm(device, slot, false);
        } else if (value == 2 && val->value == 1) {
            val->value = 2;
            queueAlarm(device, slot, true);
            if (para->aLevel > 2)
                g_devDataSave.addSaveReq(static_cast<quint8>(device),
                                         QDateTime::currentSecsSinceEpoch());
        }
    } else if (val->value != value) {
        val->value = value;
    }
    // Cleared even when the value is unchanged, so each reader gets a 1 again after every device
    // store.
    val->flags &= ~static_cast<quint32>(eValReadMarks);
    if (val->flags & eValWritable)
        val->raw = raw;
    val->flags |= eValReceived;
    return true;
}

// The text counterpart of setVal, without limits, alarms or a write answer. The return value
// follows the same rule: true also covers requests without effect.
bool MyDataBase::setStrVal(quint16 device, quint16 parameter, const QString &value, int source)
{
    QMutexLocker locker(&m_mutex);
    const SlotRef slot = lookup(device, parameter, 1);
    if (!slot.val)
        return false;
    ValStruct *val = slot.val;

    if (source == eSrcRequest) {
        if (!(val->flags & eValWritable))
            return true;
        val->wStrValue = value;
        val->flags |= eValWritePending;
        slot.table->hasWrites = true;
        // Only a group 3 text without a write function is applied and stored here. For other
        // writable texts the request just stays pending.
        if (groupOf(slot.cfg, parameter) == 3 && slot.para->wFunc.isEmpty()) {
            val->strValue = value;
            slot.para->def = value;
            storeDefault(device, slot.para, value);
        }
        return true;
    }
    if (source != eSrcDevice)
        return true;

    if (val->strValue != value)
        val->strValue = value;
    val->flags &= ~static_cast<quint32>(eValReadMarks);
    val->flags |= eValReceived;
    return true;
}

void MyDataBase::parseIdList(const QString &list, QList<quint16> *out)
{
    ::parseIdList(list, out);
}

// Runs with the mutex held, after a successful lookup, which has shown that device is a valid
// index of m_devList. The change waits in the table's queue until updateDevState takes it.
void MyDataBase::queueAlarm(quint16 device, const SlotRef &slot, bool start)
{
    const DevInfoStruct *info = m_devList.at(device);
    AlarmStruct change;
    change.devType = info->devType;
    change.devId = info->devId;
    change.bId = static_cast<quint8>(slot.para->bID);
    change.sts = start ? 1 : 0;
    change.nameStrId = slot.para->vNameId;
    change.almLevel = slot.para->aLevel;
    change.vId = slot.para->vId;
    change.time = QDateTime::currentSecsSinceEpoch();
    slot.table->almQueue.append(change);
}

// Uses a connection of its own for each change and runs under the image's lock, so other users of
// the image wait for the database here.
void MyDataBase::storeDefault(quint16 device, const ParaCfgStruct *para, const QString &def)
{
    const DevInfoStruct *info = m_devList.at(device);
    MySqlite db(DataFolders::devCfgDb());
    bool ok = db.openDb(3);
    if (ok) {
        ok = db.updateLine(QStringLiteral("devCfg"),
                           QStringLiteral("def = ? where devType = ? and devId = ? and vId = ?"),
                           {def, info->devType, info->devId, para->vId});
        db.closeDb();
    }
    // The image keeps the new value; the file keeps the old default until the next change.
    if (!ok)
        qCWarning(lcDataBase) << "devCfg update failed, devType" << int(info->devType) << "devId"
                              << int(info->devId) << "vId" << para->vId;
}

// Builds one slot per parameter. Rows and parameters are compared in full before the first slot is
// made, so a refusal leaves out without values.
bool MyDataBase::createDevData(ProCfgStruct *cfg, quint8 devId, DevDataStruct *out)
{
    if (!cfg || !out)
        return false;
    const QList<DevCfgRow> rows = readDevCfgRows(cfg->devType, devId);
    if (rows.size() != cfg->params.size()) {
        qCCritical(lcDataBase) << "createDevData proto size != procfg size";
        return false;
    }
    // Slots, parameters and rows share one index; a swapped or foreign row would give a parameter
    // the default of another.
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).vId != cfg->params.at(i)->vId) {
            qCCritical(lcDataBase) << "createDevData devCfg row" << i << "holds vId" << rows.at(i).vId
                        << "instead of" << cfg->params.at(i)->vId;
            return false;
        }
    }

    // The first parameter's default marks the whole table as this kind.
    const bool dio = !cfg->params.isEmpty() && cfg->params.at(0)->def == QLatin1String("DIO");
    for (int i = 0; i < cfg->params.size(); ++i) {
        const ParaCfgStruct *para = cfg->params.at(i);
        const QString &def = rows.at(i).def;
        const int group = groupOf(cfg, i);
        auto *val = new ValStruct;
        if (para->vType == 0) {
            bool ok = false;
            double start = def.toDouble(&ok);
            // A default that is no number starts as 0 before mapping.
            if (!ok)
                start = 0;
            if (!para->map.isEmpty())
                start = ProCfgLoad::mapReadVal(para->map, start);
            // State points start as normal whatever the stored default says, so a first reading of
            // 2 is a step from 1 to 2 and raises the alarm.
            val->value = group == 1 ? 1 : start;
            if (group == 3)
                val->flags |= eValWritable;
        } else if (para->vType == 1) {
            val->strValue = def;
            // This one text is writable although it may lie outside group 3.
            if (group == 3 || i == kIndexTrans)
                val->flags |= eValWritable;
        }
        if (dio && para->pvType == 16) {
            // The stored default moves to aux and the numeric value starts at 0, except in group
            // 1, which keeps its 1.
            val->aux = def.toUInt();
            if (para->vType == 0 && group != 1)
                val->value = 0;
        }
        out->values.append(val);
    }
    return true;
}

// Expects empty lists, because the local device must land at index 0. On false the lists may be
// partly filled and are left to the caller to clear.
bool MyDataBase::loadDevList()
{
    QMutexLocker locker(&m_mutex);
    auto *local = new DevInfoStruct;
    local->name = QStringLiteral("local");
    m_devList.append(local);

    if (!ProCfgLoad::setAsideDamagedDevCfg() || !ProCfgLoad::loadProCfg(0, 1, 0)) {
        qCCritical(lcDataBase) << "localFile fail";
        return false;
    }
    auto *localTable = new DevDataStruct;
    localTable->cfgIndex = ProCfgLoad::findCfgIndex(0, 1);
    localTable->onlineCount = kLocalLink;
    // The sign is tested before the cast, which would turn -1 into index 255.
    if (localTable->cfgIndex < 0
        || !createDevData(ProCfgLoad::getCfg(static_cast<quint8>(localTable->cfgIndex)), 0,
                          localTable)) {
        qCDebug(lcDataBase) << "localFile loadData fail";
        // Not yet in m_devData, so clearDevList would not free it.
        delete localTable;
        return false;
    }
    m_devData.append(localTable);

    const QString devFile = readFileText(DataFolders::devProFile());
    // Needs table 0 in place, as lookups fail until both the info and the table of a device exist.
    setStrVal(0, eLocalDevFile, devFile, eSrcRequest);
    if (loadExternalDevices(devFile) == DevListLoad::Refused)
        return false;

    // Shows that an external device got no table: loadExternalDevices reports Loaded in that case
    // too.
    if (m_devData.size() != m_devList.size()) {
        qCCritical(lcDataBase) << "devs and cfgs num not match";
        return false;
    }
    const double externals = m_devList.size() - 1;
    // The local device is not counted: four entries give 3.
    setVal(0, eLocalDevCount, externals, externals, eSrcDevice);
    return true;
}

// NoList leaves the panel running alone, Refused stops the load, and Loaded means that the entries
// were taken over, not that each one has a table. The caller holds the mutex and has already added
// the local device.
MyDataBase::DevListLoad MyDataBase::loadExternalDevices(const QString &devFile)
{
    QList<DevProFile::Device> devices;
    QString refusal;   // empty for a missing file: no devices yet
    if (devFile.isEmpty())
        refusal = whyNoText(DataFolders::devProFile());
    else if (!DevProFile::decode(devFile.toLatin1(), &devices))
        refusal = QStringLiteral("is no JSON list");
    else if (devices.size() > DevProFile::kMaxDevices)
        refusal = QStringLiteral("lists %1 devices, more than the %2 one line can address")
                      .arg(devices.size())
                      .arg(DevProFile::kMaxDevices);
    if (devFile.isEmpty() || !refusal.isEmpty()) {
        // An empty text makes isDevListOk accept an image that holds only the local device.
        setStrVal(0, eLocalDevFile, QString(), eSrcRequest);
        qCCritical(lcDataBase) << "devlist err";
        if (!refusal.isEmpty())
            qCWarning(lcDataBase).noquote() << "device file refused:" << DataFolders::devProFile() << refusal;
        return DevListLoad::NoList;
    }
    // A pass of its own before any entry is added, so a bad entry late in the file leaves no
    // external device behind.
    for (const DevProFile::Device &entry : qAsConst(devices)) {
        const QString why = DevProFile::outOfRange(entry);
        if (!why.isEmpty()) {
            // A number cut to fit would reach another port or device: nothing starts.
            qCWarning(lcDataBase).noquote() << "device file refused:" << DataFolders::devProFile() << why;
            return DevListLoad::Refused;
        }
    }
    for (const DevProFile::Device &entry : qAsConst(devices)) {
        const DevInfoStruct device = DevProFile::toDevInfo(entry);
        // Entries of other types are skipped. The list is then shorter than the file says, and
        // isDevListOk returns false.
        if (device.devType >= 1 && device.devType <= 16)
            m_devList.append(new DevInfoStruct(device));
    }

    for (int i = 1; i < m_devList.size(); ++i) {
        const DevInfoStruct *info = m_devList.at(i);
        bool built = false;
        if (ProCfgLoad::loadProCfg(info->devType, info->proto, info->devId)) {
            auto *table = new DevDataStruct;
            table->onlineCount = kExternalLink;
            table->cfgIndex = ProCfgLoad::findCfgIndex(info->devType, info->proto);
            // Index 0 is turned down along with -1 for an external device.
            ProCfgStruct *cfg = table->cfgIndex > 0
                                    ? ProCfgLoad::getCfg(static_cast<quint8>(table->cfgIndex))
                                    : nullptr;
            if (cfg && createDevData(cfg, info->devId, table)) {
                // Replaces the starting state with 0, not yet answered, for a device on a port.
                // updateDevState leaves it at 0 until a reply is accepted or the link counter
                // reaches 0.
                if (info->portType != 0 && table->values.size() > kCommState)
                    table->values.at(kCommState)->value = 0;
                const ParaCfgStruct *commState = cfg->params.value(kCommState);
                // Tests the hundreds digit of the default: 2105 gives 21, then 1, so the flag is
                // set; 2005 gives 20, then 0, and it is not.
                table->hisSync = commState && (commState->def.toUInt() / 100) % 10 == 1;
                m_devData.append(table);
                built = true;
            } else {
                delete table;
            }
        }
        // Table i must belong to device i: later devices get no table once one fails.
        if (!built)
            break;
    }
    return DevListLoad::Loaded;
}

// Compares the image with the device file text kept in device 0: each device needs a table, the
// counts must agree apart from the local device, and each file entry must be found by type and id.
bool MyDataBase::isDevListOk()
{
    QMutexLocker locker(&m_mutex);
    if (m_devData.size() != m_devList.size())
        return false;
    QString devFile;
    getStrVal(0, eLocalDevFile, &devFile, 0);
    if (devFile.isEmpty())
        return true;
    QList<DevProFile::Device> devices;
    if (!DevProFile::decode(devFile.toLatin1(), &devices) || devices.size() + 1 != m_devList.size())
        return false;
    for (const DevProFile::Device &entry : qAsConst(devices)) {
        const DevInfoStruct device = DevProFile::toDevInfo(entry);
        if (getDevIndex(device.devType, device.devId) < 0)
            return false;
    }
    return true;
}

// Frees every info and table, so pointers from devInfo, devData or a lookup must not be kept
// across this call. The active alarm list is left alone.
void MyDataBase::clearDevList()
{
    QMutexLocker locker(&m_mutex);
    qDeleteAll(m_devList);
    m_devList.clear();
    qDeleteAll(m_devData);
    m_devData.clear();
}

void MyDataBase::task100ms()
{
    updateDevState();
}

// One pass over all devices: link state, summary, combined points, texts, then the alarms. The
// order matters, since changes queued by the earlier steps are taken up in the same pass.
void MyDataBase::updateDevState()
{
    double comm = 1; // carried from device to device, as the pass has always done
    int normal = 0;
    bool linkChanged = false;
    for (int i = 0;; ++i) {
        // Locked per device rather than for the whole pass, so other threads get their turn in
        // between. The lists may have shrunk meanwhile, hence the bounds test in every round.
        QMutexLocker locker(&m_mutex);
        if (i >= m_devData.size() || i >= m_devList.size())
            break;
        DevDataStruct *table = m_devData.at(i);
        const DevInfoStruct *info = m_devList.at(i);
        const ProCfgStruct *cfg = ProCfgLoad::getCfg(static_cast<quint8>(table->cfgIndex));
        if (!cfg)
            continue;
        const quint8 cfgIndex = static_cast<quint8>(table->cfgIndex);

        // Communication state: up once the device answers and while the link holds, raised once
        // the link is lost, 0 before a device on a port has answered at all.
        if (info->portType != 0)
            getVal(i, kCommState, &comm, 0);
        const bool answering = table->onlineCount != 0 && (info->portType == 0 || table->answered);
        if (answering && comm != 1) {
            setCommState(i, table, 1);
            comm = 1;
        } else if (info->portType != 0 && table->onlineCount == 0 && comm != 2) {
            setCommState(i, table, 2);
            comm = 2;
        }

        // Summary alarm state over the status points after vIds 1000 and 1001.
        double summary = 1;
        for (int p = cfg->end0 + 2; p < cfg->end1; ++p) {
            const ParaCfgStruct *para = cfg->params.at(p);
            // Levels 1 and 2 do not affect the summary. Combined points are computed further down,
            // so their change reaches it one pass later.
            if (para->aLevel > 2 && para->vType == 0 && table->values.at(p)->value == 2) {
                summary = 2;
                break;
            }
        }
        if (const ParaCfgStruct *summaryPara = cfg->params.value(kSummary)) {
            // The panel computes the summary only when the configuration gives no read function
            // and no address; otherwise the value read from the device counts.
            if (summaryPara->rFunc.isEmpty() && summaryPara->rAddr == 0)
                setVal(i, kSummary, summary, summary, eSrcDevice);
            else
                summary = table->values.at(kSummary)->value;
        }

        // Combined states: 2 as soon as one listed point is 2.
        for (int p = cfg->end0 + 2; p < cfg->end1; ++p) {
            const ParaCfgStruct *para = cfg->params.at(p);
            if (para->jointIds.isEmpty())
                continue;
            double combined = 1;
            for (quint16 vId : para->jointIds) {
                const int index = ProCfgLoad::getParaIndex(cfgIndex, vId);
                // Unknown ids are skipped and leave combined as it was.
                if (index <= 0)
                    continue;
                getVal(i, index, &combined, 0);
                // Must stop here, since the next read would overwrite the 2: points 1, 2, 1 give
                // 2.
                if (combined == 2)
                    break;
            }
            setVal(i, p, combined, combined, eSrcDevice);
        }

        for (int p = cfg->end1; p < cfg->end2; ++p) {
            const ParaCfgStruct *para = cfg->params.at(p);
            if (!para->joint.isEmpty() && para->vType == 1)
                setStrVal(i, p, expandValText(i, cfgIndex, para->joint), eSrcDevice);
        }

        // Drained after the states are stored and before endAlarmsReadNormal, which therefore
        // works on an up-to-date list.
        while (!table->almQueue.isEmpty())
            takeAlarmChange(table->almQueue.takeFirst());
        // Before the first reply, the 1 of a state point is only its starting value and must not
        // end an alarm.
        if (table->answered)
            endAlarmsReadNormal(i, table, cfgIndex);

        // The text hides the alarms of a device without link: it must follow the link too.
        const qint8 link = table->onlineCount != 0 ? 1 : 0;
        // A new table holds -1, which differs from both states and so forces the text to be
        // written.
        if (table->listedLink != link) {
            table->listedLink = link;
            linkChanged = true;
        }

        // The local device is left out; a device counts with its link up and its summary normal.
        if (i != 0 && comm == 1 && summary == 1)
            ++normal;
    }
    setVal(0, eLocalDevNormal, normal, normal, eSrcDevice);
    if (linkChanged)
        updateAlarmJson();
}

// The list outlives a disconnect, but a fresh table starts every point normal, so an alarm that
// ended while there was no link comes with no end: the device's own reading of normal ends it.
void MyDataBase::endAlarmsReadNormal(quint16 device, const DevDataStruct *table, quint8 cfgIndex)
{
    const DevInfoStruct *info = m_devList.at(device);
    // Collected first, because takeAlarmChange removes entries from m_almList, which must not
    // happen while the loop walks over it.
    QList<AlarmStruct> ended;
    for (const AlarmStruct &alarm : qAsConst(m_almList)) {
        if (alarm.devType != info->devType || alarm.devId != info->devId)
            continue;
        const int index = ProCfgLoad::getParaIndex(cfgIndex, alarm.vId);
        if (index > 0 && index < table->values.size() && table->values.at(index)->value == 1
            && readFromDevice(table, cfgIndex, index)) {
            // The copy keeps the identity and level of the listed alarm, so it matches that entry
            // and is logged as its end with the present time.
            AlarmStruct end = alarm;
            end.sts = 0;
            end.time = QDateTime::currentSecsSinceEpoch();
            ended.append(end);
        }
    }
    for (const AlarmStruct &end : qAsConst(ended))
        takeAlarmChange(end);
}

// A combined point is computed from the start; it says what the device has only once every
// point it joins has been read.
bool MyDataBase::readFromDevice(const DevDataStruct *table, quint8 cfgIndex, int index) const
{
    // For a combined point this flag alone proves little: the panel's own setVal sets it in every
    // pass. Hence the look at the joined points below.
    if (!(table->values.at(index)->flags & eValReceived))
        return false;
    const ProCfgStruct *cfg = ProCfgLoad::getCfg(cfgIndex);
    for (quint16 vId : cfg->params.at(index)->jointIds) {
        const int joined = ProCfgLoad::getParaIndex(cfgIndex, vId);
        if (joined > 0 && joined < table->values.size()
            && !(table->values.at(joined)->flags & eValReceived))
            return false;
    }
    return true;
}

// Leaving 0 (not yet answered) counts as leaving "up": a device that never answers still raises
// its communication alarm when the counter runs out.
void MyDataBase::setCommState(quint16 device, DevDataStruct *table, double state)
{
    // setVal ignores a step that starts at 0 on an alarm point. Lifting 0 to 1 first turns 0 to 2
    // into 1 to 2, which queues the alarm, while 0 to 1 becomes no step and queues nothing.
    ValStruct *val = table->values.at(kCommState);
    if (val->value == 0)
        val->value = 1;
    setVal(device, kCommState, state, state, eSrcDevice);
}

// Applies one change to the active list and the log. A level 1 alarm is logged at its start only,
// level 2 at start and end, and level 3 or more is logged at both and listed as well. A start that
// is already listed adds no second entry but still gets its log row.
void MyDataBase::takeAlarmChange(const AlarmStruct &change)
{
    if (change.almLevel > 2 && change.sts == 1) {
        const bool listed = std::any_of(m_almList.cbegin(), m_almList.cend(),
                                        [&](const AlarmStruct &a) { return a.isSameAlarm(change); });
        if (!listed) {
            m_almList.append(change);
            updateAlarmJson();
            double reset = 0;
            // A newly listed alarm takes back an earlier alarm reset.
            if (getVal(0, eLocalAlarmReset, &reset, 0) && reset == 1)
                setVal(0, eLocalAlarmReset, 0, 0, eSrcDevice);
        }
    } else if (change.almLevel > 2) {
        for (int k = 0; k < m_almList.size();) {
            if (m_almList.at(k).isSameAlarm(change)) {
                // k stays put, as the next entry moves into this place.
                m_almList.removeAt(k);
                updateAlarmJson();
            } else {
                ++k;
            }
        }
    }
    if (change.almLevel > 1 || (change.almLevel == 1 && change.sts == 1)) {
        recordDb().insertLine(QStringLiteral("hislog"),
                              {QVariant(), change.devType, change.devId, change.bId, change.sts,
                               change.almLevel, change.nameStrId, change.time});
    }
}

// Rebuilds the alarm text and both counters from the active list and stores them in device 0. It
// has to run after each change of the list or of a link, as nothing else refreshes them.
void MyDataBase::updateAlarmJson()
{
    QMutexLocker locker(&m_mutex);
    QJsonArray listed;
    int level3 = 0;
    int level4 = 0;
    for (const AlarmStruct &alarm : qAsConst(m_almList)) {
        // An alarm whose device is no longer in the list gets index -1 and a null table, and is
        // treated like one without link.
        const DevDataStruct *table = devData(getDevIndex(alarm.devType, alarm.devId));
        // A device without link keeps only its communication alarm visible.
        if (!(table && table->onlineCount != 0) && alarm.vId != 1000)
            continue;
        // Hidden alarms were skipped above, so the counters always agree with the listed text.
        if (alarm.almLevel == 3)
            ++level3;
        else if (alarm.almLevel >= 4)
            ++level4;
        listed.append(alarmJson(alarm));
    }
    setStrVal(0, eLocalAlarmJson,
              QString::fromLatin1(QJsonDocument(listed).toJson(QJsonDocument::Compact)), eSrcDevice);
    setVal(0, eLocalAlarmCount3, level3, level3, eSrcDevice);
    setVal(0, eLocalAlarmCount4, level4, level4, eSrcDevice);
}

// Replaces each $<vId>, with an optional f<digit> for the decimals, by the parameter's value. With
// parameter 2001 reading 23.46, "$2001f1 V" gives "23.5 V" and "$2001 V" gives "23 V".
QString MyDataBase::expandValText(quint8 device, quint8 cfgIndex, const QString &text)
{
    auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    QString result;
    const int size = text.size();
    int pos = 0;
    while (pos < size) {
        const QChar c = text.at(pos++);
        if (c != QLatin1Char('$')) {
            result.append(c);
            continue;
        }
        const int digitsStart = pos;
        while (pos < size && isDigit(text.at(pos)))
            ++pos;
        const QString digits = text.mid(digitsStart, pos - digitsStart);
        int decimals = 0;
        if (pos < size && text.at(pos) == QLatin1Char('f')) {
            ++pos;
            // Just one digit is taken: in "$2001f12" the 1 sets the decimals and the 2 is copied
            // as text.
            if (pos < size && isDigit(text.at(pos)))
                decimals = text.at(pos++).digitValue();
        }
        // A $ without a number is dropped together with an f and digit that follow it.
        if (digits.isEmpty())
            continue;
        const auto vId = static_cast<quint16>(digits.toULongLong());
        const int index = ProCfgLoad::getParaIndex(cfgIndex, vId);
        double value = 0;
        // An id that is unknown, at index 0 or not numeric adds nothing to the text.
        if (index > 0 && getVal(device, static_cast<quint16>(index), &value, 0) != 0)
            result.append(QString::number(value, 'f', decimals));
    }
    return result;
}

// The key holds the device type in its top byte, the device id in the next and the vId in the low
// 16 bits: 0x020103E9 is type 2, id 1, vId 1001. A result of 0 can be the value or mean that
// nothing was found.
double MyDataBase::getValByKey(quint32 key)
{
    QMutexLocker locker(&m_mutex);
    const int device = getDevIndex(static_cast<quint8>(key >> 24), static_cast<quint8>(key >> 16));
    const DevDataStruct *table = devData(device);
    if (!table)
        return 0;
    const int index = ProCfgLoad::getParaIndex(static_cast<quint8>(table->cfgIndex),
                                               static_cast<quint16>(key));
    double value = 0;
    if (index < 0 || getVal(static_cast<quint16>(device), static_cast<quint16>(index), &value, 0) == 0)
        return 0;
    return value;
}

bool MyDataBase::setValByKey(quint32 key, double value, int source)
{
    // Held from lookup to store, so the device index cannot go stale in between.
    QMutexLocker locker(&m_mutex);
    const int device = getDevIndex(static_cast<quint8>(key >> 24), static_cast<quint8>(key >> 16));
    const DevDataStruct *table = devData(device);
    if (!table)
        return false;
    const int index = ProCfgLoad::getParaIndex(static_cast<quint8>(table->cfgIndex),
                                               static_cast<quint16>(key));
    // Without a separate raw value, the given one serves as both.
    return index >= 0
           && setVal(static_cast<quint16>(device), static_cast<quint16>(index), value, value, source);
}

// Puts parameters with vIds 1001 to 19999 back to their configured defaults as if the device had
// sent them. The usual store rules apply: read marks are cleared, and an alarm point going from 2
// to a default of 1 queues its end. The communication state, vId 1000, stays as it is.
void MyDataBase::resetDevVal(quint16 device)
{
    QMutexLocker locker(&m_mutex);
    const ProCfgStruct *cfg = devCfg(device);
    if (!cfg)
        return;
    for (int i = 0; i < cfg->params.size(); ++i) {
        const ParaCfgStruct *para = cfg->params.at(i);
        if (para->vId < 1001 || para->vId > 19999)
            continue;
        if (para->vType == 0)
            setVal(device, static_cast<quint16>(i), para->def.toDouble(), para->def.toDouble(),
                   eSrcDevice);
        else if (para->vType == 1)
            setStrVal(device, static_cast<quint16>(i), para->def, eSrcDevice);
    }
}

bool MyDataBase::bindUdpPort(quint16 port)
{
    const bool ok = m_udpSocket.bind(QHostAddress::AnyIPv4, port);
    if (ok)
        qCInfo(lcDataBase) << "upd port " << port << ", bind " << "true";
    else
        qCWarning(lcDataBase) << "upd port " << port << ", bind " << "false";
    return ok;
}

void MyDataBase::closeUdpPort()
{
    m_udpSocket.close();
}

QString MyDataBase::getDevTypeStrKey(int devType)
{
    static const QMap<int, QString> keys{
        {0, QStringLiteral("strEmtr")}, {1, QStringLiteral("strExtDc")}, {2, QStringLiteral("strUps")},
        {3, QStringLiteral("strAc")},   {4, QStringLiteral("strPds")},   {5, QStringLiteral("strThs")},
        {6, QStringLiteral("strLeak")}, {7, QStringLiteral("strBms")},   {8, QStringLiteral("strSms")},
        {9, QStringLiteral("strAts")}};
    // Types above 9 have no key and give an empty string.
    return keys.value(devType);
}
