#ifndef DATAANALYSIS_H
#define DATAANALYSIS_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include "RequestRecord.h"
#include "StsVal.h"

struct DevDataStruct;

class DataRecv;
struct ProCfgStruct;
struct ParaCfgStruct;

// Answers one page request from the device image, before it returns: reads give one row per
// configured id, writes one status row per configured id. The reply goes straight to the
// requester's receiver, once, with no lock held, so a reply slot may send the next request.
class DataAnalysis : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(DataAnalysis)

public:
    using Rows = QList<QMap<QString, QString> >;

    explicit DataAnalysis(QObject *parent = nullptr);

    void dealCmdData(RequestRecord *cmd, DataRecv *recv);

signals:
    // The reply's shape; replies are not delivered through it (see dealCmdData).
    void sendSocketData(QByteArray &rx, QList<QMap<QString, QString> > &newData, StsVal sts,
                        int frameId);

private:
    static constexpr int kIdListCacheSize = 256;

    // The ids of a request's id text, parsed once per text.
    const QList<quint16> &idsOf(const QString &vIdList);
    static void readRows(quint16 device, quint8 cfgIndex, const QList<quint16> &ids, int readBit,
                         bool jsonList, Rows *rows);
    static void answerRows(const DevDataStruct &table, quint8 cfgIndex, const QList<quint16> &ids,
                           Rows *rows);
    static StsVal writeRows(quint16 device, quint8 cfgIndex, const QList<quint16> &ids,
                            const QString &value, Rows *rows);
    static bool writeOne(quint16 device, quint16 index, const ProCfgStruct *cfg,
                         const ParaCfgStruct *para, const QString &text);
    static bool mayWrite(quint16 device, quint16 index, const ProCfgStruct *cfg,
                         const ParaCfgStruct *para);

    QHash<QString, QList<quint16>> m_idLists;
};

// Carries out the local device's record-clearing commands (parameters 81 and 82); the worker
// control calls it every second in the GUI thread.
void clearRecordCmd();

#endif // DATAANALYSIS_H
