#ifndef DEVDATASAVE_H
#define DEVDATASAVE_H

#include <QList>
#include <QMutex>
#include <QObject>
#include <QTimer>

// One pending alarm snapshot of a device.
struct SaveReqStruct {
    quint8 devIdx = 0;  // device index in the device image
    qint64 time = 0;    // seconds since 1970 when it was filed; the time of every row
};

// Records device values into the table "devData" of the shared record database: a snapshot
// of a device's alarm parameters a few seconds after an alarm of level 3 or more started, and
// periodic passes over the values marked for the database. Its request list has a lock of its
// own, always taken after the device image's lock and never held while calling the image.
class DevDataSave : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(DevDataSave)

public:
    explicit DevDataSave(QObject *parent = nullptr);
    ~DevDataSave() override;

    // Starts the 1000 ms tick; a later call only restarts it.
    void start();
    // Files a snapshot unless the device has one filed 0 to 4 seconds before time.
    void addSaveReq(quint8 devIdx, qint64 time);
    void insertDevData(quint8 devIdx, quint16 paraIdx, double value, qint64 time);
    // Drops every pending request; the device side empties it when its device list goes.
    void clearSaveReqs();

    int saveReqCount() const;
    quint16 tickCount() const { return m_ticks; }

public slots:
    void saveDevData();

private:
    QList<SaveReqStruct *> takeDueReqs();
    void saveSnapshot(const SaveReqStruct &req);
    void savePeriodic();

    QList<SaveReqStruct *> m_reqList;
    QTimer m_timer;
    mutable QMutex m_mutex;
    quint16 m_ticks = 0; // ticks served while the record database is open, since the last pass
};

// The program-wide value recorder.
extern DevDataSave g_devDataSave;

#endif // DEVDATASAVE_H
