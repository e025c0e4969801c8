#ifndef ACCOUNTFILES_H
#define ACCOUNTFILES_H

#include <QCoreApplication>
#include <QString>

#include "DataFolders.h"

// Where the accounts live. The login dialog's reset copies defaultsPath() over userFilePath();
// the login plug-in notices the new file and secures its passwords at once.
namespace AccountFiles {

// The accounts as delivered, beside the program.
inline QString defaultsPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/usrInfo.defaults.txt");
}

// The accounts in use.
inline QString userFilePath()
{
    return DataFolders::customerDir() + QStringLiteral("/data/usrInfo.txt");
}

} // namespace AccountFiles

#endif // ACCOUNTFILES_H
