/*
 * Turns a view's visibility into reads: a show polls and hooks the shared timer's timeout, a hide
 * unhooks it, and each timeout runs the same poll(). Where a blank callback was given, poll()
 * first asks the device for its link state and then runs either the view's read or the blank
 * callback. followOwner() routes the owner's show, hide, disconnect and language events here
 * through an event filter. Replies to the view's reads are matched separately, by the frame id
 * kept in m_frameId.
 */
#include "pollwhileshown.h"

#include <QEvent>
#include <QTimer>

#include "CommunicateInterface.h"
#include "CustomEventType.h"
#include "RequestRecord.h"
#include "Tool.h"
#include "appcontext.h"

namespace {

QTimer *pollTimer()
{
    AppContext *context = AppContext::current();
    return context ? context->pollTimer : nullptr;
}

} // namespace

class PollWhileShown::OwnerEvents : public QObject
{
    Q_DISABLE_COPY(OwnerEvents)

public:
    OwnerEvents(PollWhileShown &poll, std::function<void()> retranslate, int readsOnShow)
        : m_poll(poll)
        , m_retranslate(std::move(retranslate))
        , m_readsOnShow(readsOnShow)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        Q_UNUSED(watched)
        const int type = e->type();
        if (type == QEvent::Show) {
            // shown() makes the last read itself, so a readsOnShow of 3 gives two here and one
            // there.
            for (int read = 1; read < m_readsOnShow; ++read)
                m_poll.poll();
            m_poll.shown();
        } else if (type == QEvent::Hide) {
            m_poll.hidden();
        } else if (type == eEventDevConnect && m_poll.m_blank) {
            m_poll.m_blank();
        } else if (type == eEventLanguage && m_retranslate) {
            m_retranslate();
        }
        return false;
    }

private:
    PollWhileShown &m_poll;
    const std::function<void()> m_retranslate;
    const int m_readsOnShow;
};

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
    m_linkRecv.setRecvType(DataRecv::eRecvData);
    QObject::connect(&m_linkRecv, &DataRecv::sendRecvFinished,
                     [this](QList<QMap<QString, QString> > &rows, StsVal, int frameId) {
                         // Only a single row answering the current link request counts, and it
                         // must hold 1 under key 0.
                         m_linkUp = frameId == m_linkFrameId && rows.size() == 1
                                    && rows.at(0).value(QStringLiteral("0")) == QLatin1String("1");
                     });
}

PollWhileShown::~PollWhileShown()
{
    // The timer's lambda captures this, so its connection must go before the helper does, even if
    // the owner lives on.
    hidden();
}

void PollWhileShown::shown(bool pollNow)
{
    if (pollNow)
        poll();
    // A repeated show must not connect again, or every timeout would poll twice.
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
    AppContext *context = AppContext::current();
    if (!context || !context->communicate)
        return false;
    // Cleared first, so the result is true only when a matching reply arrives before sendCmdData()
    // returns; a missing or late one counts as no answer.
    m_linkUp = false;
    m_linkFrameId = Tool::uniqueNumber();
    RequestRecord cmd = RequestRecord::read(kLinkId, m_linkFrameId);
    context->communicate->sendCmdData(&cmd, &m_linkRecv);
    return m_linkUp;
}

void PollWhileShown::followOwner(std::function<void()> retranslate, int readsOnShow)
{
    // Owned here, not by the owner: it must not outlive this helper while the owner is torn down.
    m_ownerEvents = std::make_unique<OwnerEvents>(*this, std::move(retranslate), readsOnShow);
    m_owner->installEventFilter(m_ownerEvents.get());
}

void PollWhileShown::hidden()
{
    if (m_connection)
        QObject::disconnect(m_connection);
    m_connection = QMetaObject::Connection();
}

int PollWhileShown::nextFrameId()
{
    // The new id replaces the old one, so a late reply to an earlier read fails accepts().
    m_frameId = Tool::uniqueNumber();
    return m_frameId;
}

bool PollWhileShown::accepts(int frameId, int rows, int expectedRows) const
{
    // 0 is never a request's frame id: before the first read nothing is taken.
    return m_frameId != 0 && frameId == m_frameId && (expectedRows < 0 || rows == expectedRows);
}
