#ifndef GRIDCOMM_H
#define GRIDCOMM_H

#include <QList>
#include <QMap>
#include <QString>

#include "CommunicateInterface.h"
#include "IdList.h"
#include "datarecv.h"

// Stands in for the device data core of a parameter page: answers a read with one row per id
// (values by id, "0" for ids it does not know, or a fixed number of rows), a write with one
// row per id carrying writeSts, or nothing at all; keeps every request.
class GridComm : public CommunicateInterface
{
public:
    QList<RequestRecord> reads;
    QList<RequestRecord> writes;
    QMap<quint16, QString> values;
    int readRows = -1;          // -1: one row per id
    bool answerWrites = true;
    QString writeSts = QStringLiteral("1");

    void sendCmdData(RequestRecord *cmd, DataRecv *recv) override
    {
        QList<quint16> ids;
        parseIdList(cmd->vIdList, &ids);
        QList<QMap<QString, QString> > rows;
        if (cmd->type == 2) {
            writes.append(*cmd);
            if (!answerWrites)
                return;
            for (int i = 0; i < ids.size(); ++i)
                rows.append({{QStringLiteral("sts"), writeSts}});
        } else {
            reads.append(*cmd);
            const int count = readRows < 0 ? ids.size() : readRows;
            for (int i = 0; i < count; ++i)
                rows.append({{QStringLiteral("0"), values.value(ids.value(i), QStringLiteral("0"))}});
        }
        QByteArray rx;
        recv->recvUpdateData(rx, rows, eStsOk, cmd->frameId);
    }
};

#endif // GRIDCOMM_H
