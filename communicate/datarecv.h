#ifndef DATARECV_H
#define DATARECV_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include "StsVal.h"

// A requester's reply receiver: the request handler calls recvUpdateData with the reply, and
// the owner takes it from sendRecvFinished. Receive type 3 or 4 asks for JSON-list rows.
class DataRecv : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(DataRecv)

public:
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
