#ifndef FAKECOMMUNICATE_H
#define FAKECOMMUNICATE_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include "CommunicateInterface.h"
#include "RequestRecord.h"
#include "datarecv.h"

// Stands in for the device data core: keeps every write and answers reads with one row
// holding readValue, so a test sees exactly what a widget sends and what it makes of a reply.
class FakeCommunicate : public CommunicateInterface
{
public:
    QList<RequestRecord> writes;
    QList<RequestRecord> reads;
    QString readValue = QStringLiteral("0");
    bool answerReads = true;

    void sendCmdData(RequestRecord *cmd, DataRecv *recv) override
    {
        if (cmd->type == 2) {
            writes.append(*cmd);
            return;
        }
        reads.append(*cmd);
        if (!answerReads)
            return;
        QByteArray rx;
        QList<QMap<QString, QString> > rows{{{QStringLiteral("0"), readValue}}};
        recv->recvUpdateData(rx, rows, eStsOk, cmd->frameId);
    }
};

#endif // FAKECOMMUNICATE_H
