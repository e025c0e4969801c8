#ifndef FAKECOMMUNICATE_H
#define FAKECOMMUNICATE_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "CommunicateInterface.h"
#include "IdList.h"
#include "RequestRecord.h"
#include "datarecv.h"
#include "pollwhileshown.h"

// Stands in for the device data core in every test: keeps every request and answers at once,
// as the request path does, so a test sees exactly what a widget sends and what it makes of a
// reply. A test sets only what its case needs.
class FakeCommunicate : public CommunicateInterface
{
public:
    using Rows = QList<QMap<QString, QString> >;

    QList<RequestRecord> writes;
    QList<RequestRecord> reads;

    // Reads. The reply holds, in this order of choice: the rows kept in replies for the read's
    // id list; with byId, one row per listed id from values (ids it lacks left out, or "0" with
    // unknownAsZero; readRowCount rows instead when that is set); else readRows. No reply when
    // answerReads is false, when answeredIds names another list, or when repliesOnly is set and
    // replies keeps nothing for the list.
    bool answerReads = true;
    QString answeredIds;
    Rows readRows{{{QStringLiteral("0"), QStringLiteral("0")}}};
    QMap<QString, Rows> replies;
    bool repliesOnly = false;
    bool byId = false;
    QHash<int, QString> values;
    bool unknownAsZero = false;
    int readRowCount = -1;
    int dropRows = 0;   // rows left off the end of every read reply; negative: "0" rows added

    // Writes: no reply unless answerWrites; the reply is writeRows or, with writeSts set, one
    // "sts" row per written id carrying it. With writesStore, a write answered "1" leaves its
    // values (split at commas, one per id) in values, as a device keeps what it accepted.
    bool answerWrites = false;
    Rows writeRows;
    QString writeSts;
    bool writesStore = false;

    // What the views of device values read as the UPS's communication state before each read
    // (PollWhileShown::kLinkId): "1" answering, "2" link lost, empty no reply (no device). Those
    // reads are not kept in reads.
    QString linkState = QStringLiteral("1");
    int linkReads = 0;

    // Write answers (type 3): one "answer" row per id, from answers or else deviceAnswer
    // ("accepted" unless a test says otherwise), none when answerAnswers is false (the device
    // left the list); answerAsks counts the requests.
    bool answerAnswers = true;
    QString deviceAnswer = QStringLiteral("accepted");
    QHash<int, QString> answers;
    int answerAsks = 0;

    // Added to the frame id of every reply, or of read replies only: a stale or foreign frame.
    int replyFrameOffset = 0;
    int readFrameOffset = 0;

    void setReadValue(const QString &value) { readRows = {{{QStringLiteral("0"), value}}}; }

    int readsOf(const QString &ids) const
    {
        int n = 0;
        for (const RequestRecord &r : reads)
            n += r.vIdList == ids ? 1 : 0;
        return n;
    }

    // The last read of ids; an empty record when there was none.
    RequestRecord lastRead(const QString &ids) const
    {
        for (int i = reads.size() - 1; i >= 0; --i) {
            if (reads.at(i).vIdList == ids)
                return reads.at(i);
        }
        return RequestRecord();
    }

    void sendCmdData(RequestRecord *cmd, DataRecv *recv) override
    {
        if (isLinkRead(*cmd)) {
            ++linkReads;
            if (!linkState.isEmpty() && recv) {
                QByteArray rx;
                Rows rows{{{QStringLiteral("0"), linkState}}};
                recv->recvUpdateData(rx, rows, eStsOk, cmd->frameId);
            }
            return;
        }
        if (cmd->type == 3) {
            answerAsked(*cmd, recv);
            return;
        }
        const bool write = cmd->type == 2;
        (write ? writes : reads).append(*cmd);
        Rows rows;
        if (write ? !writeReply(*cmd, &rows) : !readReply(*cmd, &rows))
            return;
        if (write && writesStore && writeSts == QLatin1String("1"))
            store(*cmd);
        if (!recv)
            return;
        QByteArray rx;
        recv->recvUpdateData(rx, rows, eStsOk, cmd->frameId + replyFrameOffset + (write ? 0 : readFrameOffset));
    }

private:
    static bool isLinkRead(const RequestRecord &cmd)
    {
        return cmd.type == 1 && cmd.devType == 2 && cmd.vIdList == PollWhileShown::kLinkId;
    }

    void answerAsked(const RequestRecord &cmd, DataRecv *recv)
    {
        ++answerAsks;
        if (!answerAnswers)
            return;
        QList<quint16> ids;
        parseIdList(cmd.vIdList, &ids);
        Rows rows;
        for (quint16 id : qAsConst(ids))
            rows.append({{QStringLiteral("answer"), answers.value(id, deviceAnswer)}});
        QByteArray rx;
        if (recv)
            recv->recvUpdateData(rx, rows, eStsOk, cmd.frameId);
    }

    bool readReply(const RequestRecord &cmd, Rows *rows) const
    {
        if (!answerReads || (!answeredIds.isEmpty() && cmd.vIdList != answeredIds))
            return false;
        if (replies.contains(cmd.vIdList)) {
            *rows = replies.value(cmd.vIdList);
        } else if (repliesOnly) {
            return false;
        } else if (byId) {
            QList<quint16> ids;
            parseIdList(cmd.vIdList, &ids);
            const int count = readRowCount < 0 ? ids.size() : readRowCount;
            for (int i = 0; i < count; ++i) {
                const int id = ids.value(i);
                if (values.contains(id))
                    rows->append({{QStringLiteral("0"), values.value(id)}});
                else if (unknownAsZero || readRowCount >= 0)
                    rows->append({{QStringLiteral("0"), QStringLiteral("0")}});
            }
        } else {
            *rows = readRows;
        }
        for (int i = 0; i < dropRows && !rows->isEmpty(); ++i)
            rows->removeLast();
        for (int i = 0; i > dropRows; --i)
            rows->append({{QStringLiteral("0"), QStringLiteral("0")}});
        return true;
    }

    void store(const RequestRecord &cmd)
    {
        QList<quint16> ids;
        parseIdList(cmd.vIdList, &ids);
        const QStringList parts = ids.size() == 1 ? QStringList{cmd.value} : cmd.value.split(QLatin1Char(','));
        for (int i = 0; i < ids.size() && i < parts.size(); ++i)
            values[ids.at(i)] = parts.at(i);
    }

    bool writeReply(const RequestRecord &cmd, Rows *rows) const
    {
        if (!answerWrites)
            return false;
        if (writeSts.isEmpty()) {
            *rows = writeRows;
            return true;
        }
        QList<quint16> ids;
        parseIdList(cmd.vIdList, &ids);
        for (int i = 0; i < ids.size(); ++i)
            rows->append({{QStringLiteral("sts"), writeSts}});
        return true;
    }
};

#endif // FAKECOMMUNICATE_H
