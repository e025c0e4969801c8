/*
 * Keeps a failure count and the last failure's time per name and turns them into a wait.
 */
#include "AttemptThrottle.h"

qint64 AttemptThrottle::waitMs(const QString &name, qint64 nowMs) const
{
    const auto found = m_failures.constFind(name);
    if (found == m_failures.constEnd() || found->count < kFreeAttempts)
        return 0;
    // Past the cap the doubling stops, so the shift stays small.
    qint64 delay = kFirstDelayMs;
    // The fifth failure gives 1000 ms, the sixth 2000; the fourteenth reaches 512000, which qMin
    // cuts to 300000.
    for (int i = kFreeAttempts; i < found->count && delay < kMaxDelayMs; ++i)
        delay *= 2;
    const qint64 due = found->lastMs + qMin(delay, kMaxDelayMs);
    return qMax<qint64>(0, due - nowMs);
}

void AttemptThrottle::failed(const QString &name, qint64 nowMs)
{
    Failures &f = m_failures[name];
    ++f.count;
    f.lastMs = nowMs;
}

void AttemptThrottle::succeeded(const QString &name)
{
    m_failures.remove(name);
}
