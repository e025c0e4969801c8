#ifndef SHELLLOG_H
#define SHELLLOG_H

#include <QLoggingCategory>

// The shell's category: failures as warnings, start and end of the run as info.
Q_DECLARE_LOGGING_CATEGORY(lcShell)

#endif // SHELLLOG_H
