/*
 * Defines the lcXlsx logging category, whose debug and info messages stay off by default.
 */
#include "xlsxlogging.h"

namespace QXlsx {
Q_LOGGING_CATEGORY(lcXlsx, "main.xlsx", QtWarningMsg)
}
