#ifndef FAKEIMAGE_H
#define FAKEIMAGE_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include "CommunicateInterface.h"
#include "IdList.h"
#include "RequestRecord.h"
#include "datarecv.h"

// Answers reads as the device data core does, from a table of values by id: one row per listed
// id that the table holds, the value under "0". A test can break the next replies on purpose
// (another frame id, a row less) to see that a view ignores them.
class FakeImage : public CommunicateInterface
{
public:
    QHash<int, QString> values;
    QList<RequestRecord> reads;
    int frameShift = 0;   // added to the frame id of every reply
    int dropRows = 0;     // rows left off the end of every reply

    void sendCmdData(RequestRecord *cmd, DataRecv *recv) override
    {
        reads.append(*cmd);
        if (cmd->type != 1)
            return;
        QList<quint16> ids;
        parseIdList(cmd->vIdList, &ids);
        QList<QMap<QString, QString> > rows;
        for (quint16 id : qAsConst(ids)) {
            if (values.contains(id))
                rows.append({{QStringLiteral("0"), values.value(id)}});
        }
        rows = rows.mid(0, qMax(0, rows.size() - dropRows));
        QByteArray rx;
        recv->recvUpdateData(rx, rows, eStsOk, cmd->frameId + frameShift);
    }

    // The reads whose id list is text.
    int readsOf(const QString &text) const
    {
        int n = 0;
        for (const RequestRecord &cmd : reads)
            n += cmd.vIdList == text ? 1 : 0;
        return n;
    }
};

#endif // FAKEIMAGE_H
