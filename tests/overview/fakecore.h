#ifndef FAKECORE_H
#define FAKECORE_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "CommunicateInterface.h"
#include "RequestRecord.h"
#include "datarecv.h"

using Rows = QList<QMap<QString, QString> >;

// Value rows as the request path answers a plain read: the value text under "0".
inline Rows valueRows(const QStringList &values)
{
    Rows rows;
    for (const QString &value : values)
        rows.append({{QStringLiteral("0"), value}});
    return rows;
}

inline QStringList repeated(int n, const QString &text)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list.append(text);
    return list;
}

// Stands in for the device data core: answers a read with the rows kept for its id list (none
// kept: no reply), and every write with one "sts" row per id; keeps what it was asked.
class FakeCore : public CommunicateInterface
{
public:
    QMap<QString, Rows> replies;
    QList<RequestRecord> reads;
    QList<RequestRecord> writes;
    int frameShift = 0;   // answers with another frame id than the request's

    void sendCmdData(RequestRecord *cmd, DataRecv *recv) override
    {
        QByteArray rx;
        Rows rows;
        if (cmd->type == 2) {
            writes.append(*cmd);
            rows.append({{QStringLiteral("sts"), QStringLiteral("1")}});
        } else {
            reads.append(*cmd);
            if (!replies.contains(cmd->vIdList))
                return;
            rows = replies.value(cmd->vIdList);
        }
        recv->recvUpdateData(rx, rows, eStsOk, cmd->frameId + frameShift);
    }

    RequestRecord lastRead(const QString &vIdList) const
    {
        for (int i = reads.size() - 1; i >= 0; --i) {
            if (reads.at(i).vIdList == vIdList)
                return reads.at(i);
        }
        return RequestRecord();
    }

    int readsOf(const QString &vIdList) const
    {
        int n = 0;
        for (const RequestRecord &r : reads)
            n += r.vIdList == vIdList;
        return n;
    }
};

#endif // FAKECORE_H
