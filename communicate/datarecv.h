#ifndef DATARECV_H
#define DATARECV_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include "StsVal.h"

// A requester's reply receiver: the request handler calls recvUpdateData with the reply, and
// the owner takes it from sendRecvFinished. The receive type chooses the shape of read replies.
class DataRecv : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(DataRecv)

public:
    // Plain rows, one per id, except for the two JSON-list types: one row per list element.
    enum RecvType {
        eRecvDefault = 0,     // the main window's own writes
        eRecvData = 1,        // the data views and the parameter grid
        eRecvJsonList = 3,
        eRecvAlarmList = 4    // the alarm box and the current-alarm view
    };

    explicit DataRecv(QObject *parent = nullptr);

    void setRecvType(int type) { m_recvType = type; }
    int recvType() const { return m_recvType; }

signals:
    void sendRecvFinished(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

public slots:
    void recvUpdateData(QByteArray &rx, QList<QMap<QString, QString> > &newData, StsVal sts,
                        int frameId);

private:
    int m_recvType = 0;
};

#endif // DATARECV_H
