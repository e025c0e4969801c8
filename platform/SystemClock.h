#ifndef SYSTEMCLOCK_H
#define SYSTEMCLOCK_H

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// Setting the panel's own clocks: the system clock, then the hardware clock.
namespace SystemClock {

// Runs a program with its arguments (never through a shell) and waits for it; true only for a
// normal exit with code 0. The seam through which tests keep their machine's clock untouched.
using Runner = std::function<bool(const QString &program, const QStringList &arguments)>;

// The runner of the real system, with a time-out of a few seconds.
bool runProgram(const QString &program, const QStringList &arguments);

// `date -s "yyyy-MM-dd hh:mm:ss"`, then `hwclock -w` only when that succeeded; true when both did.
bool set(const QDateTime &when, const Runner &run = runProgram);

} // namespace SystemClock

#endif // SYSTEMCLOCK_H
