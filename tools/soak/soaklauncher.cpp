// The panel for a soak run: builds the main window as the program does, then presses the
// connection bar's button once, so the panel talks to whatever UPS its device file names.
// Prints "upssoak connected" or "upssoak not connected"; SIGTERM ends the run cleanly, so a
// sanitizer build reports its leaks.

#include <QApplication>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include "formmain.h"
#include "programstart.h"
#include "wgtserialport.h"

namespace {

int g_signalFds[2] = {-1, -1};

void onTerm(int)
{
    const char byte = 1;
    (void)::write(g_signalFds[0], &byte, 1);
}

// SIGTERM reaches the event loop through a socket pair: a handler may do nothing more.
void quitOnTerm(QCoreApplication *app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, &QCoreApplication::quit);
    struct sigaction action = {};
    action.sa_handler = onTerm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

void pressConnect(FormMain *window)
{
    wgtSerialPort *bar = window->m_serialPort;
    auto *button = bar ? bar->findChild<QPushButton *>(QStringLiteral("btnSumit")) : nullptr;
    if (button && !bar->isConnected())
        button->click();
    const bool connected = bar && bar->isConnected();
    std::printf("upssoak %s\n", connected ? "connected" : "not connected");
    std::fflush(stdout);
    if (!connected)
        QCoreApplication::exit(3);
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef QT_NO_DEBUG
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
#endif
    QApplication app(argc, argv);
    quitOnTerm(&app);
    // Once the event loop runs, as a tap would come.
    return runPanel([](FormMain &window) {
        QTimer::singleShot(500, &window, [&window] { pressConnect(&window); });
    });
}
