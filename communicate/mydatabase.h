#ifndef MYDATABASE_H
#define MYDATABASE_H

#include <QList>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QUdpSocket>

#include "cthreadctl.h"
#include "devicerecords.h"

struct ProCfgStruct;
struct ParaCfgStruct;
class QTimer;

Q_DECLARE_LOGGING_CATEGORY(lcDataBase)

// The run-time image of every device variable: the device list (the local device first), one
// value table per device and the operations on single values. One recursive mutex guards it
// all; the worker, the state task, start-up and shut-down hold it around whole passes, and
// every other reader of the lists, tables or link counters holds it too (mutex()).
class MyDataBase : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(MyDataBase)

public:
    // Source of a store: a page's request (limits checked, writes recorded as pending), or
    // device data and values the core derives itself.
    enum Source {
        eSrcRequest = 0,
        eSrcDevice = 1
    };

    // Parameter indexes of the local device.
    enum LocalIndex {
        eLocalAlarmJson = 5,
        eLocalAlarmCount3 = 38,
        eLocalAlarmCount4 = 39,
        eLocalDevCount = 40,
        eLocalDevNormal = 41,
        eLocalDevFile = 48,
        eLocalRecordInterval = 51,
        eLocalAlarmReset = 80,
        eLocalClearHislog = 81,
        eLocalClearDevData = 82
    };

    static constexpr quint16 kCommState = 5;   // parameter index of vId 1000
    static constexpr quint16 kSummary = 6;     // parameter index of vId 1001
    static constexpr quint16 kIndexTrans = 4;  // INDEX_TRANS, the hex pass-through text

    class Reader;

    explicit MyDataBase(QObject *parent = nullptr);
    ~MyDataBase() override;

    QRecursiveMutex *mutex() const { return &m_mutex; }

    // The lists; callers hold mutex() for as long as they use what these return.
    int devCount() const { return m_devList.size(); }
    DevInfoStruct *devInfo(int device) const;
    // The value table of a device; null when the device has none.
    DevDataStruct *devData(int device) const;
    // The protocol configuration of a device with a value table, else null.
    ProCfgStruct *devCfg(int device) const;

    int getDevIndex(quint8 devType, quint8 devId) const;
    // 0 when the device or parameter does not exist (out untouched), 1 new for this reader,
    // 2 already read.
    int getVal(quint16 device, quint16 parameter, double *out, int readBit);
    int getStrVal(quint16 device, quint16 parameter, QString *out, int readBit);
    bool setVal(quint16 device, quint16 parameter, double value, double raw, int source);
    bool setStrVal(quint16 device, quint16 parameter, const QString &value, int source);
    static void parseIdList(const QString &list, QList<quint16> *out);

    // Building the device list and its value tables from the device file and the configurations.
    bool loadDevList();
    bool createDevData(ProCfgStruct *cfg, quint8 devId, DevDataStruct *out);
    bool isDevListOk();
    // Empties the device list and the value tables (their records are freed).
    void clearDevList();

    // Connect and disconnect of the device side (GUI thread). init builds and checks the
    // device list and starts the worker, the recorder and the 100 ms task; on any failure it
    // leaves the lists empty, starts nothing and returns false. stop may be called at any
    // time, also twice; it must not be called with the image's lock held.
    bool init();
    void stop(const QString &portName);
    void startTask100ms();
    const CThreadCtl &threadCtl() const { return m_threadCtl; }

    // The state task's pass over all devices, and its parts.
    void updateDevState();
    // The alarm text and its counts from the active list; the pass runs it on every list change
    // and whenever a device's link is lost or back.
    void updateAlarmJson();
    QString expandValText(quint8 device, quint8 cfgIndex, const QString &text);

    // Operations kept with the class that nothing in the program calls.
    double getValByKey(quint32 key);
    bool setValByKey(quint32 key, double value, int source);
    void resetDevVal(quint16 device);
    bool bindUdpPort(quint16 port);
    void closeUdpPort();
    static QString getDevTypeStrKey(int devType);

private slots:
    void task100ms();

private:
    // One device's value table and configuration, found once for every parameter a pass uses.
    struct DeviceRef {
        DevDataStruct *table = nullptr;
        ProCfgStruct *cfg = nullptr;
    };
    // One parameter of one device, found by the checks every value operation makes.
    struct SlotRef {
        DevDataStruct *table = nullptr;
        ProCfgStruct *cfg = nullptr;
        ParaCfgStruct *para = nullptr;
        ValStruct *val = nullptr;
    };
    DeviceRef lookupDevice(quint16 device) const;
    // val is null unless the device has a value table, the parameter exists and its value type
    // is vType.
    static SlotRef lookupSlot(const DeviceRef &device, quint16 parameter, quint32 vType);
    SlotRef lookup(quint16 device, quint16 parameter, quint32 vType) const;
    static int markRead(ValStruct *val, int readBit);
    void queueAlarm(quint16 device, const SlotRef &slot, bool start);
    void storeDefault(quint16 device, const ParaCfgStruct *para, const QString &def);
    void setCommState(quint16 device, DevDataStruct *table, double state);
    void endAlarmsReadNormal(quint16 device, const DevDataStruct *table, quint8 cfgIndex);
    bool readFromDevice(const DevDataStruct *table, quint8 cfgIndex, int index) const;
    void takeAlarmChange(const AlarmStruct &change);
    // Refused: an entry does not fit the device list, and nothing may start.
    enum class DevListLoad { Loaded, NoList, Refused };
    DevListLoad loadExternalDevices(const QString &devFile);

    QList<DevInfoStruct *> m_devList;
    QList<DevDataStruct *> m_devData;
    QList<AlarmStruct> m_almList;
    QUdpSocket m_udpSocket;
    QTimer *m_timer100ms = nullptr;
    // The worker control CThreadCtl joins here with the serial worker.
    mutable QRecursiveMutex m_mutex;
    // Last, so it is destroyed first: a worker still running is stopped while the lock and
    // the lists it reaches still exist.
    CThreadCtl m_threadCtl{this};
};

// One reader's reads of many values of one device with the image's lock taken once for all
// of them: the results and read marks of getVal and getStrVal. It holds the lock while it
// lives, so it lives for one pass over a request's ids and no longer.
class MyDataBase::Reader
{
    Q_DISABLE_COPY(Reader)

public:
    Reader(MyDataBase &image, quint16 device, int readBit);

    int getVal(quint16 parameter, double *out);
    int getStrVal(quint16 parameter, QString *out);

private:
    QMutexLocker m_locker;
    const DeviceRef m_device;
    const int m_readBit;
};

// The program-wide device image.
extern MyDataBase g_dataBase;

#endif // MYDATABASE_H
