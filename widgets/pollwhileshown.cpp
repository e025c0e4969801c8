#include "pollwhileshown.h"

#include <QTimer>

#include "Tool.h"
#include "formmain.h"

namespace {

QTimer *pollTimer()
{
    FormMain *context = FormMain::instance();
    return context ? context->m_timer : nullptr;
}

} // namespace

PollWhileShown::PollWhileShown(QObject *owner, std::function<void()> poll)
    : m_owner(owner)
    , m_poll(std::move(poll))
{
}

PollWhileShown::~PollWhileShown()
{
    hidden();
}

void PollWhileShown::shown(bool pollNow)
{
    if (pollNow)
        m_poll();
    if (m_connection)
        return;
    if (QTimer *timer = pollTimer())
        m_connection = QObject::connect(timer, &QTimer::timeout, m_owner, [this] { m_poll(); });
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
