#ifndef ATTEMPTTHROTTLE_H
#define ATTEMPTTHROTTLE_H

#include <QHash>
#include <QString>
#include <QtGlobal>

// Failed password checks in a row, per account name. After kFreeAttempts of them the next
// check of that name waits: 1 s after the last failure, doubling with every further failure
// up to kMaxDelayMs. A success clears the name; nothing is locked for good, so the panel's
// engineer can always get in. Times are ms of a monotonic clock.
class AttemptThrottle
{
public:
    static constexpr int kFreeAttempts = 5;
    static constexpr qint64 kFirstDelayMs = 1000;
    static constexpr qint64 kMaxDelayMs = 300000;

    // Ms until a check of name may run; 0 when it may run now.
    qint64 waitMs(const QString &name, qint64 nowMs) const;
    void failed(const QString &name, qint64 nowMs);
    void succeeded(const QString &name);

private:
    struct Failures {
        int count = 0;
        qint64 lastMs = 0;
    };
    QHash<QString, Failures> m_failures;
};

#endif // ATTEMPTTHROTTLE_H
