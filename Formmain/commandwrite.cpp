/*
 * Carries an operator's command from the question to the judged reply. confirmAndWrite chains the
 * steps and stops at the first that fails: a modal box, the rights check, then write, which sends
 * the request and compares the returned rows with the requested ids. report turns the outcome into
 * a message box. send is the short path: it asks nothing, checks no rights and leaves the reply to
 * its caller's receiver.
 */
#include "commandwrite.h"

#include <QDebug>
#include <QList>
#include <QMap>

#include "CommunicateInterface.h"
#include "IdList.h"
#include "Tool.h"
#include "datarecv.h"
#include "formmain.h"
#include "wgtmsgbox_h.h"
#include "words.h"

namespace CommandWrite {

Answer ask(const QString &questionKey)
{
    return askText(word(questionKey));
}

Answer askText(const QString &question)
{
    WgtMsgBox_H box(question, eMsgConfirm, FormMain::instance());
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
    FormMain *context = FormMain::instance();
    const int level = context ? context->m_user.auth : -1;
    // A logged-out level of -1 is refused even when minLevel is 0 or below; level 0 passes for
    // minLevel 0.
    if (level >= 0 && level >= minLevel)
        return true;
    qCInfo(lcShell) << "write refused: rights level" << level << "needs" << qMax(minLevel, 0);
    return false;
}

Outcome write(RequestRecord request)
{
    FormMain *context = FormMain::instance();
    if (!context || !context->m_communicate)
        return Outcome::NotSent;
    if (request.frameId == 0)
        request.frameId = Tool::uniqueNumber();
    QList<quint16> ids;
    parseIdList(request.vIdList, &ids);

    // These locals are captured by reference, so only a reply signalled before sendCmdData returns
    // can count; otherwise the result is NoReply.
    bool replied = false;
    bool accepted = false;
    DataRecv recv;
    recv.setRecvType(1);
    QObject::connect(&recv, &DataRecv::sendRecvFinished,
                     [&](QList<QMap<QString, QString> > &rows, StsVal, int frameId) {
                         if (frameId != request.frameId)
                             return;
                         replied = true;
                         // Every requested id needs a row with sts "1": three ids answered by two
                         // rows give Refused, as does an empty reply.
                         accepted = !rows.isEmpty() && rows.size() == ids.size();
                         for (const auto &row : qAsConst(rows))
                             accepted = accepted && row.value(QStringLiteral("sts")) == QLatin1String("1");
                     });
    context->m_communicate->sendCmdData(&request, &recv);
    if (!replied)
        return Outcome::NoReply;
    return accepted ? Outcome::Accepted : Outcome::Refused;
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

// A null successKey makes success silent; NotSent and NotPermitted show nothing either.
void report(Outcome outcome, const char *successKey)
{
    QString text;
    if (outcome == Outcome::Accepted && successKey)
        text = word(successKey);
    else if (outcome == Outcome::NoReply || outcome == Outcome::Refused)
        text = word("strWriteRefused");
    else
        return;
    WgtMsgBox_H box(text, eMsgInfo, FormMain::instance());
    box.exec();
}

bool send(const QString &vIdList, const QString &value, DataRecv *recv)
{
    FormMain *context = FormMain::instance();
    if (!context || !context->m_communicate)
        return false;
    RequestRecord cmd = RequestRecord::write(vIdList, value, Tool::uniqueNumber());
    context->m_communicate->sendCmdData(&cmd, recv);
    return true;
}

} // namespace CommandWrite
