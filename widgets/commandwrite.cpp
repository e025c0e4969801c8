#include "commandwrite.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QLoggingCategory>
#include <QMap>
#include <QTimer>

#include "CommunicateInterface.h"
#include "IdList.h"
#include "Tool.h"
#include "appcontext.h"
#include "datarecv.h"
#include "wgtmsgbox_h.h"
#include "wgtwait.h"
#include "words.h"

// Refused and unanswered writes, as info.
Q_LOGGING_CATEGORY(lcWrite, "main.write")

namespace CommandWrite {

namespace {

using Rows = QList<QMap<QString, QString> >;

constexpr int kAnswerPollMs = 100;
// Longer than the engine takes to give up on one write and its read-back (four sends of
// 2 s each, twice): a device silent for that long answers none of the rest either.
constexpr int kQuietGiveUpMs = 20000;

// One request to the data core: false when it gave no reply for this frame.
bool exchange(CommunicateInterface *core, RequestRecord request, Rows *rows)
{
    bool replied = false;
    DataRecv recv;
    recv.setRecvType(DataRecv::eRecvData);
    QObject::connect(&recv, &DataRecv::sendRecvFinished,
                     [&](QList<QMap<QString, QString> > &reply, StsVal, int frameId) {
                         if (frameId != request.frameId)
                             return;
                         replied = true;
                         *rows = reply;
                     });
    core->sendCmdData(&request, &recv);
    return replied;
}

// The data core's verdict on each of count ids: one row per id, "sts" "1" to be accepted.
QVector<Outcome> judgeRows(bool replied, const Rows &rows, int count)
{
    QVector<Outcome> outcomes(count, replied ? Outcome::Refused : Outcome::NoReply);
    if (!replied || rows.size() != count)
        return outcomes;
    for (int i = 0; i < count; ++i) {
        if (rows.at(i).value(QStringLiteral("sts")) == QLatin1String("1"))
            outcomes[i] = Outcome::Accepted;
    }
    return outcomes;
}

// The request handed to the data core, with its verdict on each of count ids.
QVector<Outcome> handOver(CommunicateInterface *core, RequestRecord *request, int count, bool *replied)
{
    if (request->frameId == 0)
        request->frameId = Tool::uniqueNumber();
    Rows rows;
    *replied = exchange(core, *request, &rows);
    return judgeRows(*replied, rows, count);
}

// The device's answer to a write the data core accepted; Accepted also for a value the panel
// keeps itself. False while it is still waiting.
bool deviceAnswer(const QString &answer, Outcome *outcome)
{
    if (answer == QLatin1String("waiting"))
        return false;
    if (answer == QLatin1String("accepted") || answer == QLatin1String("none"))
        *outcome = Outcome::Accepted;
    else if (answer == QLatin1String("refused"))
        *outcome = Outcome::Refused;
    else
        *outcome = Outcome::NoReply;
    return true;
}

QString progressText(const char *key, int done, int total)
{
    return QStringLiteral("%1\n%2 / %3").arg(word(key)).arg(done).arg(total);
}

} // namespace

Answer ask(const QString &questionKey)
{
    return askText(word(questionKey));
}

Answer askText(const QString &question)
{
    WgtMsgBox_H box(question, eMsgConfirm, AppContext::dialogParent());
    if (box.exec() != 0)
        return Answer::Ok;
    return box.selfClosed() ? Answer::SelfClosed : Answer::Cancel;
}

bool confirmed()
{
    return ask(QStringLiteral("strConfirmOp")) == Answer::Ok;
}

bool permitted(int minLevel)
{
    AppContext *context = AppContext::current();
    const int level = context ? context->user.auth : -1;
    if (level >= 0 && level >= minLevel)
        return true;
    qCInfo(lcWrite) << "write refused: rights level" << level << "needs" << qMax(minLevel, 0);
    return false;
}

Outcome write(RequestRecord request)
{
    AppContext *context = AppContext::current();
    if (!context || !context->communicate)
        return Outcome::NotSent;
    QList<quint16> ids;
    parseIdList(request.vIdList, &ids);
    bool replied = false;
    const QVector<Outcome> outcomes = handOver(context->communicate, &request, ids.size(), &replied);
    if (!replied)
        return Outcome::NoReply;
    return outcomes.isEmpty() ? Outcome::Refused : overall(outcomes);
}

QVector<Outcome> writeAndAwait(RequestRecord request, const char *progressKey)
{
    QList<quint16> ids;
    parseIdList(request.vIdList, &ids);
    AppContext *context = AppContext::current();
    if (!context || !context->communicate)
        return QVector<Outcome>(ids.size(), Outcome::NotSent);
    CommunicateInterface *core = context->communicate;
    bool replied = false;
    QVector<Outcome> outcomes = handOver(core, &request, ids.size(), &replied);
    // What the data core took is on its way to the device: wait for the device's word.
    QList<int> waiting;
    for (int i = 0; i < outcomes.size(); ++i) {
        if (outcomes.at(i) == Outcome::Accepted)
            waiting.append(i);
    }
    if (waiting.isEmpty())
        return outcomes;

    const int total = ids.size();
    wgtWait box(context->messageParent);
    box.setText(progressText(progressKey, total - waiting.size(), total));
    box.show();
    QElapsedTimer quiet;
    quiet.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kAnswerPollMs);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        Rows answers;
        const RequestRecord ask = RequestRecord::answers(request.vIdList, Tool::uniqueNumber(),
                                                         request.devType, request.devId);
        // No reply at all: the device has left the device list (a disconnect); nothing will come.
        if (!exchange(core, ask, &answers)) {
            loop.quit();
            return;
        }
        if (answers.size() == total) {
            for (int k = waiting.size() - 1; k >= 0; --k) {
                const int i = waiting.at(k);
                if (!deviceAnswer(answers.at(i).value(QStringLiteral("answer")), &outcomes[i]))
                    continue;
                waiting.removeAt(k);
                // A write given up on is no sign of a device that still answers.
                if (outcomes.at(i) != Outcome::NoReply)
                    quiet.restart();
            }
        }
        box.setText(progressText(progressKey, total - waiting.size(), total));
        if (waiting.isEmpty() || quiet.elapsed() >= kQuietGiveUpMs)
            loop.quit();
    });
    poll.start();
    // The page stays as it is until the device has answered: no second write meanwhile.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    for (int i : qAsConst(waiting))
        outcomes[i] = Outcome::NoReply;
    if (!waiting.isEmpty())
        qCInfo(lcWrite) << "write of" << request.vIdList << ":" << waiting.size() << "ids not answered";
    return outcomes;
}

Outcome overall(const QVector<Outcome> &outcomes)
{
    for (Outcome outcome : outcomes) {
        if (outcome != Outcome::Accepted)
            return outcome;
    }
    return Outcome::Accepted;
}

Result confirmAndWrite(const QString &questionKey, int minLevel, const RequestRecord &request)
{
    Result result;
    result.answer = ask(questionKey);
    if (result.answer != Answer::Ok)
        return result;
    if (!permitted(minLevel)) {
        result.outcome = Outcome::NotPermitted;
        return result;
    }
    result.outcome = write(request);
    return result;
}

void report(Outcome outcome, const char *successKey)
{
    QString text;
    if (outcome == Outcome::Accepted && successKey)
        text = word(successKey);
    else if (outcome == Outcome::NoReply || outcome == Outcome::Refused)
        text = word("strWriteRefused");
    else
        return;
    WgtMsgBox_H box(text, eMsgInfo, AppContext::dialogParent());
    box.exec();
}

bool send(const QString &vIdList, const QString &value, DataRecv *recv)
{
    AppContext *context = AppContext::current();
    if (!context || !context->communicate)
        return false;
    RequestRecord cmd = RequestRecord::write(vIdList, value, Tool::uniqueNumber());
    context->communicate->sendCmdData(&cmd, recv);
    return true;
}

} // namespace CommandWrite
