#ifndef EXPORTFILENAME_H
#define EXPORTFILENAME_H

#include <QDateTime>
#include <QString>

// The default names of the workbook exports (alarm list, configuration, S-Codes).
namespace ExportFileName {

// "<folder>/<stem>_yyyyMMdd_hhmmss.xlsx": the Documents folder when it exists, else the program
// folder's data/. Plain characters only: no direction marks in what the dialog shows.
QString defaultPath(const QString &stem, const QDateTime &now = QDateTime::currentDateTime());

// The name the operator chose, with ".xlsx" added when it has no extension.
QString withXlsxSuffix(const QString &chosen);

} // namespace ExportFileName

#endif // EXPORTFILENAME_H
