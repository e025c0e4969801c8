/*
 * Keeps the published context in one file-wide pointer that the static accessors read; publishing
 * another replaces it without deleting the former.
 */
#include "appcontext.h"

#include <QTimer>

namespace {

AppContext *s_current = nullptr;

} // namespace

AppContext::~AppContext()
{
    // A context published later must survive an older one's destruction.
    if (s_current == this)
        s_current = nullptr;
}

AppContext *AppContext::current()
{
    return s_current;
}

void AppContext::publish()
{
    s_current = this;
}

QWidget *AppContext::dialogParent()
{
    return s_current ? s_current->messageParent : nullptr;
}

void AppContext::startPollTimer()
{
    if (pollTimer)
        pollTimer->start(1000);
}

void AppContext::stopPollTimer()
{
    if (pollTimer && pollTimer->isActive())
        pollTimer->stop();
}
