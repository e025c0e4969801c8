/*
 * Builds file paths from two roots: a customer folder that an environment variable can move, and
 * the folder of the executable. The names under cfg/ and data/ come back relative and still need
 * inProgramDir() or a matching working directory, while the account and panel settings paths
 * already carry their root.
 */
#include "DataFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFolders, "main.folders")

namespace DataFolders {

QString customerDir()
{
    QString dir = qEnvironmentVariable("UPS_CUSTOMER_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral("/customer/opt");
    // mkpath() also returns true for a folder that already exists; on failure the path is returned
    // all the same.
    if (!QDir().mkpath(dir))
        qCWarning(lcFolders) << "cannot create folder" << dir;
    return dir;
}

QString programDir()
{
    return QCoreApplication::applicationDirPath();
}

QString inProgramDir(const QString &relative)
{
    return QDir(programDir()).filePath(relative);
}

QString protoDb() { return QStringLiteral("cfg/proto.db"); }
QString languageFile() { return QStringLiteral("cfg/language.json"); }
QString logoFile() { return QStringLiteral("cfg/logo.png"); }
QString devCfgDb() { return QStringLiteral("data/devCfg.db"); }
QString devProFile() { return QStringLiteral("data/devPro"); }
QString recordDb() { return QStringLiteral("data/record.db"); }
QString hisLogDb() { return QStringLiteral("data/hislog.db"); }
QString tmpHisLogDb() { return QStringLiteral("data/tmphislog.db"); }

QString userFile()
{
    // Only the customer folder itself is created on the way, not data/ below it.
    return customerDir() + QStringLiteral("/data/usrInfo.txt");
}

QString userDefaultsFile()
{
    return inProgramDir(QStringLiteral("usrInfo.defaults.txt"));
}

QString panelSettingsFile()
{
    return customerDir() + QStringLiteral("/qt_config.ini");
}

QString sdCardDir()
{
    const QString dir = qEnvironmentVariable("UPS_SDCARD_DIR");
    return dir.isEmpty() ? QStringLiteral("/run/media/mmcblk0p1") : dir;
}

} // namespace DataFolders
