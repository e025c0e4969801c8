#include <QApplication>
#include <QLoggingCategory>
#include <QSharedMemory>

#include <clocale>
#include <cstdio>

#include "programstart.h"

namespace {

// A crashed run leaves its segment behind on Unix; attaching and detaching again frees it when
// no running copy holds it, so only a live copy stops this start.
bool claimSingleInstance(QSharedMemory &guard)
{
    if (guard.attach())
        guard.detach();
    return guard.create(1, QSharedMemory::ReadWrite);
}


} // namespace

int main(int argc, char *argv[])
{
#ifdef QT_NO_DEBUG
    // A release build keeps its debug and info lines to itself and says only what went wrong;
    // QT_LOGGING_RULES, read after these rules, can still turn them on.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
#endif
    QApplication app(argc, argv);
    // QApplication set the C library's locale from the environment: numbers that C functions
    // write or read (libxlsxwriter's among them) keep the C form, never a decimal comma. QLocale,
    // and so every number on screen, still follows the environment.
    std::setlocale(LC_NUMERIC, "C");

    QSharedMemory guard(QStringLiteral("UPS.exe"));
    if (!claimSingleInstance(guard)) {
        // No window and exit code 0, as for a tap on the icon while the panel is up; the line
        // tells someone at a terminal why nothing opened.
        std::fputs("UPS: another panel is already running\n", stderr);
        return 0;
    }

    return runPanel();
}
