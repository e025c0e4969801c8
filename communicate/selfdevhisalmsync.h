#ifndef SELFDEVHISALMSYNC_H
#define SELFDEVHISALMSYNC_H

#include "hisreply.h"

#include <QList>
#include <QObject>
#include <QtGlobal>

class MyDataBase;
class MySqlite;

// Keeps a copy of a UPS's history-event log in the history database (DataFolders::hisLogDb(), table dev<devIdx>). Entries
// are fetched newest first through the device's hex pass-through parameter, one 0x66 request
// at a time, staged in DataFolders::tmpHisLogDb() and appended to the copy oldest first. The log
// position and count variables tell how many entries are new (all ids move up) and a cleared
// log. Only when they cannot say exactly (no counters seen yet, or the position went back: a
// wrap or a reset) does the fetch also stop at the copy's newest entry.
// The serial worker owns one per device that keeps such a log and drives it by step().
class SelfDevHisAlmSync : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(SelfDevHisAlmSync)

public:
    enum Step {
        eStepCheck = 0,
        eStepGetHis = 1,
        eStepWaitHis = 2,
        eStepSync = 3
    };

    explicit SelfDevHisAlmSync(MyDataBase *image, QObject *parent = nullptr);

    // addr: the slave address; posIdx and numsIdx: parameter indexes of vIds 10011 and 10012.
    void setDevice(quint8 addr, quint16 devIdx, quint16 posIdx, quint16 numsIdx);
    // Creates both tables when missing, empties the staging table and loads the copy's newest
    // entry. Run once after setDevice, before the first step.
    void init();
    // One tick of the worker; the work runs on every third call.
    void step();
    // The same with the tick's time in ms since 1970.
    void step(qint64 nowMs);

private:
    QString tableName() const;
    void checkCounters(qint64 nowMs);
    void requestNext();
    void waitReply();
    void syncStep();

    void makeHisRequest(quint16 id);
    bool parseHisReply(HisRecord *out);
    int getHisRqstId() const;
    void updataHisId(quint16 k);
    bool hasHisId(quint16 id) const;
    void addHisId(quint16 id);
    void saveHislog(const HisRecord *record);
    void copyTmpHisToLocal();
    void appendFailed(const QString &reason);
    void stage(MySqlite &tmp, const HisRecord &record);
    bool countersMoved(MySqlite &tmp, quint16 pos, quint16 nums);
    void renumber(MySqlite &tmp, int k);
    void clearHis(MySqlite &tmp);

    MyDataBase *m_image = nullptr;
    qint64 m_lastTime = 0;
    int m_step = eStepCheck;
    quint32 m_waitCnt = 0;
    quint32 m_tickCnt = 0;
    quint16 m_prePos = 0;
    quint16 m_preHisNums = 0;
    quint16 m_curHisId = 0;
    QList<quint16> m_hisIdList;
    quint8 m_addr = 0;
    quint16 m_devIdx = 0;
    quint16 m_posIdx = 0;
    quint16 m_numsIdx = 0;
    HisRecord m_lastHis;
    bool m_counted = false;   // m_prePos and m_preHisNums hold counters the device gave
    quint16 m_newHis = 0;     // ids 1 to this are not in the copy
    bool m_seekLast = false;  // m_newHis is only a bound: stop at the copy's newest entry
    bool m_appendFailing = false; // warned once; cleared by the next append that succeeds
};

#endif // SELFDEVHISALMSYNC_H
