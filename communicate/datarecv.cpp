/*
 * Hands a reply on to the receiver's owner as a signal, without the raw bytes.
 */
#include "datarecv.h"

DataRecv::DataRecv(QObject *parent)
    : QObject(parent)
{
}

void DataRecv::recvUpdateData(QByteArray &rx, QList<QMap<QString, QString> > &newData, StsVal sts,
                              int frameId)
{
    Q_UNUSED(rx)
    emit sendRecvFinished(newData, sts, frameId);
}
