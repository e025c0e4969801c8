#ifndef XLSXLOGGING_H
#define XLSXLOGGING_H

#include <QLoggingCategory>

namespace QXlsx {
// Why a workbook could not be read or written; warnings are on by default.
Q_DECLARE_LOGGING_CATEGORY(lcXlsx)
}

#endif // XLSXLOGGING_H
