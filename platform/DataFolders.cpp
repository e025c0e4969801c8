#include "DataFolders.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>

namespace DataFolders {

QString customerDir()
{
    QString dir = qEnvironmentVariable("UPS_CUSTOMER_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral("/customer/opt");
    if (!QDir().mkpath(dir))
        qDebug() << "cannot create folder" << dir;
    return dir;
}

QString programDir()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace DataFolders
