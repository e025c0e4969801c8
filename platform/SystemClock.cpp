/*
 * Sets the clocks by running external programs one after the other, blocking the calling thread
 * meanwhile.
 */
#include "SystemClock.h"

#include <QLoggingCategory>
#include <QProcess>

Q_LOGGING_CATEGORY(lcClock, "main.clock")

namespace SystemClock {

namespace {
constexpr int kTimeoutMs = 5000;
}

bool runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(kTimeoutMs)) {
        qCWarning(lcClock) << program << "did not start:" << process.errorString();
        return false;
    }
    if (!process.waitForFinished(kTimeoutMs)) {
        qCWarning(lcClock) << program << "did not end in time";
        // A program that hangs is killed and given one more second to end, so a call can block for
        // about 11 seconds: 5 to start, 5 to finish, 1 here.
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qCWarning(lcClock) << program << "failed with code" << process.exitCode();
        return false;
    }
    return true;
}

bool set(const QDateTime &when, const Runner &run)
{
    // The text carries no time zone, so date reads it as local time.
    const QString text = when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return run(QStringLiteral("date"), {QStringLiteral("-s"), text})
           && run(QStringLiteral("hwclock"), {QStringLiteral("-w")});
}

} // namespace SystemClock
