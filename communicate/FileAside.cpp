/*
 * Moves a damaged file out of the way under a free name and lets its SQLite side files follow.
 */
#include "FileAside.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace FileAside {

namespace {

bool taken(const QString &name)
{
    // A dangling link is a name in use too.
    return QFileInfo(name).exists() || QFileInfo(name).isSymLink();
}

QString freeName(const QString &path)
{
    const QString base = path + QStringLiteral(".bad");
    if (!taken(base))
        return base;
    // With x.bad and x.bad.1 taken, the result is x.bad.2.
    for (int n = 1;; ++n) {
        const QString numbered = QStringLiteral("%1.%2").arg(base).arg(n);
        if (!taken(numbered))
            return numbered;
    }
}

} // namespace

QString keep(const QString &path)
{
    const QString aside = freeName(path);
    // QFile::rename never replaces an existing file.
    if (!QFile::rename(path, aside))
        return QString();
    // Done after the main file, so the side files stay put when that one cannot be moved.
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString journal = path + QLatin1String(suffix);
        if (QFileInfo::exists(journal))
            QFile::rename(journal, aside + QLatin1String(suffix));
    }
    return aside;
}

} // namespace FileAside
