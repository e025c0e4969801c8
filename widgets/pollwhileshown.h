#ifndef POLLWHILESHOWN_H
#define POLLWHILESHOWN_H

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>

#include "datarecv.h"

// How every view polls: one read at once on show, the shared poll timer's timeout connected
// exactly once while shown and never while hidden, and only the reply to the last read taken.
// The view calls shown() and hidden() from its own show and hide, or leaves its events to
// followOwner().
class PollWhileShown
{
    Q_DISABLE_COPY(PollWhileShown)

public:
    // poll is called with owner as the receiver, so it ends with the owner.
    PollWhileShown(QObject *owner, std::function<void()> poll);
    // A view of device values: it reads only while the device answers (its communication
    // state, variable 1000, reads 1); otherwise each read becomes blank, the view's blank state.
    PollWhileShown(QObject *owner, std::function<void()> poll, std::function<void()> blank);
    ~PollWhileShown();

    // Polls once now (unless pollNow is false) and connects the shared timer, once.
    void shown(bool pollNow = true);
    void hidden();
    bool active() const { return bool(m_connection); }
    // One read now, as every tick makes it.
    void poll();

    // Takes the owner's events over: its show runs shown() after readsOnShow - 1 extra reads,
    // its hide hidden(), the disconnect event the blank state and, when given, the language
    // event retranslate. The owner still sees every event.
    void followOwner(std::function<void()> retranslate = nullptr, int readsOnShow = 1);

    // The id read for the device's communication state.
    static const QString kLinkId;

    // A fresh frame id for the next read, kept as the one replies must carry.
    int nextFrameId();
    // For views whose reads carry fixed ids.
    void setFrameId(int frameId) { m_frameId = frameId; }
    int frameId() const { return m_frameId; }

    // The reply to the last read, with exactly expectedRows rows (any count when negative);
    // nothing before the first read.
    bool accepts(int frameId, int rows, int expectedRows = -1) const;

private:
    class OwnerEvents;

    bool deviceAnswers();

    QObject *m_owner;
    std::function<void()> m_poll;
    std::function<void()> m_blank;
    QMetaObject::Connection m_connection;
    int m_frameId = 0;
    DataRecv m_linkRecv;
    int m_linkFrameId = 0;
    bool m_linkUp = false;
    std::unique_ptr<OwnerEvents> m_ownerEvents;
};

#endif // POLLWHILESHOWN_H
