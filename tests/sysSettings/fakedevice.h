#ifndef FAKEDEVICE_H
#define FAKEDEVICE_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include "CommunicateInterface.h"
#include "IdList.h"
#include "RequestRecord.h"
#include "datarecv.h"

// Stands in for the device data core of a settings page: keeps every request, answers a read
// with one row per id it holds (value under "0"), and a write with one row per id, "sts" as
// writeSts says. A test sees what a page asked for and what it made of a reply.
class FakeDevice : public CommunicateInterface
{
public:
    QList<RequestRecord> reads;
    QList<RequestRecord> writes;
    QMap<int, QString> values;        // id -> value served by reads
    QString writeSts = QStringLiteral("1");
    bool answer = true;
    int frameOffset = 0;              // added to the echoed frame id of reads
    int extraRows = 0;                // rows added to (or, negative, taken from) read replies

    void sendCmdData(RequestRecord *cmd, DataRecv *recv) override
    {
        (cmd->type == 2 ? writes : reads).append(*cmd);
        if (!answer)
            return;
        QList<quint16> ids;
        parseIdList(cmd->vIdList, &ids);
        QList<QMap<QString, QString> > rows;
        for (quint16 id : qAsConst(ids)) {
            if (cmd->type == 2)
                rows.append({{QStringLiteral("sts"), writeSts}});
            else if (values.contains(id))
                rows.append({{QStringLiteral("0"), values.value(id)}});
        }
        int frameId = cmd->frameId;
        if (cmd->type != 2) {
            frameId += frameOffset;
            for (int i = 0; i < extraRows; ++i)
                rows.append({{QStringLiteral("0"), QStringLiteral("0")}});
            for (int i = 0; i > extraRows && !rows.isEmpty(); --i)
                rows.removeLast();
        }
        QByteArray rx;
        recv->recvUpdateData(rx, rows, eStsOk, frameId);
    }
};

#endif // FAKEDEVICE_H
