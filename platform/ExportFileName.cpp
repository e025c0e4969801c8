/*
 * Proposes a time-stamped workbook path and completes the name chosen for it.
 */
#include "ExportFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "DataFolders.h"

namespace ExportFileName {

QString defaultPath(const QString &stem, const QDateTime &now)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation() may name a folder that does not exist, hence the isDir() test.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = DataFolders::inProgramDir(QStringLiteral("data"));
    const QString name = QStringLiteral("%1_%2.xlsx").arg(stem, now.toString(QStringLiteral("yyyyMMdd_hhmmss")));
    return QDir(folder).filePath(name);
}

QString withXlsxSuffix(const QString &chosen)
{
    // "report" becomes "report.xlsx", but "report.v2" stays as it is because "v2" counts as its
    // suffix.
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    return chosen + QStringLiteral(".xlsx");
}

} // namespace ExportFileName
