#include "pollwhileshown.h"

#include <QTimer>

#include "CommunicateInterface.h"
#include "RequestRecord.h"
#include "Tool.h"
#include "formmain.h"

namespace {

QTimer *pollTimer()
{
    FormMain *context = FormMain::instance();
    return context ? context->m_timer : nullptr;
}

} // namespace

const QString PollWhileShown::kLinkId = QStringLiteral("1000");

PollWhileShown::PollWhileShown(QObject *owner, std::function<void()> poll)
    : PollWhileShown(owner, std::move(poll), nullptr)
{
}

PollWhileShown::PollWhileShown(QObject *owner, std::function<void()> poll, std::function<void()> blank)
    : m_owner(owner)
    , m_poll(std::move(poll))
    , m_blank(std::move(blank))
{
    m_linkRecv.setRecvType(1);
    QObject::connect(&m_linkRecv, &DataRecv::sendRecvFinished,
                     [this](QList<QMap<QString, QString> > &rows, StsVal, int frameId) {
                         m_linkUp = frameId == m_linkFrameId && rows.size() == 1
                                    && rows.at(0).value(QStringLiteral("0")) == QLatin1String("1");
                     });
}

PollWhileShown::~PollWhileShown()
{
    hidden();
}

void PollWhileShown::shown(bool pollNow)
{
    if (pollNow)
        poll();
    if (m_connection)
        return;
    if (QTimer *timer = pollTimer())
        m_connection = QObject::connect(timer, &QTimer::timeout, m_owner, [this] { poll(); });
}

void PollWhileShown::poll()
{
    if (!m_blank || deviceAnswers())
        m_poll();
    else
        m_blank();
}

// Asked right before each read, so a reply is never shown from a link that has gone: no reply
// (no device after a disconnect) or a state of 2 (the link counter at 0) is no answer.
bool PollWhileShown::deviceAnswers()
{
    FormMain *context = FormMain::instance();
    if (!context || !context->m_communicate)
        return false;
    m_linkUp = false;
    m_linkFrameId = Tool::uniqueNumber();
    RequestRecord cmd = RequestRecord::read(kLinkId, m_linkFrameId);
    context->m_communicate->sendCmdData(&cmd, &m_linkRecv);
    return m_linkUp;
}

void PollWhileShown::hidden()
{
    if (m_connection)
        QObject::disconnect(m_connection);
    m_connection = QMetaObject::Connection();
}

int PollWhileShown::nextFrameId()
{
    m_frameId = Tool::uniqueNumber();
    return m_frameId;
}

bool PollWhileShown::accepts(int frameId, int rows, int expectedRows) const
{
    // 0 is never a request's frame id: before the first read nothing is taken.
    return m_frameId != 0 && frameId == m_frameId && (expectedRows < 0 || rows == expectedRows);
}
