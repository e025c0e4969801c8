// The first paint of a window: "ups_firstpaint panel" runs the panel as the program does,
// "ups_firstpaint bare" a plain 1200 x 800 widget. At the end of the first paint it prints the
// CLOCK_MONOTONIC time in nanoseconds and the resident set size in kB, then quits;
// bench/firstpaint.py started the process and takes the difference.

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "programstart.h"

namespace {

long long monotonicNs()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

long long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The whole window is painted in one pass: a zero timer set at its first paint event fires
// once the pass is through.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::printf("%lld %lld\n", monotonicNs(), residentKb());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    const bool panel = argc > 1 && std::strcmp(argv[1], "panel") == 0;
    if (!panel && !(argc > 1 && std::strcmp(argv[1], "bare") == 0)) {
        std::fputs("usage: ups_firstpaint panel|bare\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    FirstPaint probe;
    app.installEventFilter(&probe);

    if (!panel) {
        QWidget window;
        window.setFixedSize(1200, 800);
        window.show();
        return app.exec();
    }
    return runPanel();
}
