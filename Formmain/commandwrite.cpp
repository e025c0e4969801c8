#include "commandwrite.h"

#include <QDebug>

#include "CommunicateInterface.h"
#include "RequestRecord.h"
#include "Tool.h"
#include "formmain.h"
#include "langword.h"
#include "wgtmsgbox_h.h"

namespace CommandWrite {

bool confirmed()
{
    FormMain *context = FormMain::instance();
    WgtMsgBox_H box(LangWord::word(context ? context->m_language : nullptr, QStringLiteral("strConfirmOp")),
                    eMsgConfirm, context);
    return box.exec() != 0;
}

bool permitted(int minLevel)
{
    FormMain *context = FormMain::instance();
    const int level = context ? context->m_user.auth : -1;
    if (level >= 0 && level >= minLevel)
        return true;
    qInfo() << "command refused: rights level" << level << "needs" << qMax(minLevel, 0);
    return false;
}

bool send(const QString &vIdList, const QString &value, DataRecv *recv)
{
    FormMain *context = FormMain::instance();
    if (!context || !context->m_communicate)
        return false;
    RequestRecord cmd;
    cmd.type = 2;
    cmd.devType = 2;
    cmd.devId = 0;
    cmd.readBit = 2;
    cmd.frameId = Tool::uniqueNumber();
    cmd.vIdList = vIdList;
    cmd.value = value;
    context->m_communicate->sendCmdData(&cmd, recv);
    return true;
}

} // namespace CommandWrite
