#ifndef FAKECOMMUNICATE_H
#define FAKECOMMUNICATE_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include "CommunicateInterface.h"
#include "RequestRecord.h"
#include "datarecv.h"

// Stands in for the device data core: keeps every request and answers at once, as the request
// path does, so a test sees exactly what a widget sends and what it makes of a reply.
class FakeCommunicate : public CommunicateInterface
{
public:
    using Rows = QList<QMap<QString, QString> >;

    QList<RequestRecord> writes;
    QList<RequestRecord> reads;

    // Reads: answered with readRows unless answerReads is false; when answeredIds is set, only
    // reads of that id list are answered (a page's own reads, not the title bar's).
    Rows readRows{{{QStringLiteral("0"), QStringLiteral("0")}}};
    bool answerReads = true;
    QString answeredIds;

    // Writes: no reply unless answerWrites is set.
    Rows writeRows;
    bool answerWrites = false;

    // Added to the frame id of every reply: a stale or foreign frame.
    int replyFrameOffset = 0;

    void setReadValue(const QString &value) { readRows = {{{QStringLiteral("0"), value}}}; }

    QList<RequestRecord> readsOf(const QString &ids) const
    {
        QList<RequestRecord> found;
        for (const RequestRecord &r : reads) {
            if (r.vIdList == ids)
                found.append(r);
        }
        return found;
    }

    void sendCmdData(RequestRecord *cmd, DataRecv *recv) override
    {
        const bool write = cmd->type == 2;
        (write ? writes : reads).append(*cmd);
        const bool answer = write ? answerWrites
                                  : answerReads && (answeredIds.isEmpty() || cmd->vIdList == answeredIds);
        if (!answer || !recv)
            return;
        QByteArray rx;
        Rows rows = write ? writeRows : readRows;
        recv->recvUpdateData(rx, rows, eStsOk, cmd->frameId + replyFrameOffset);
    }
};

#endif // FAKECOMMUNICATE_H
