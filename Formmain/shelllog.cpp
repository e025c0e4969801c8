/*
 * Defines the logging category under which the shell's messages are written.
 */
#include "shelllog.h"

Q_LOGGING_CATEGORY(lcShell, "main.shell")
