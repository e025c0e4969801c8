#ifndef LOGINMANAGEINTERFACE_H
#define LOGINMANAGEINTERFACE_H

#include <QString>
#include <QStringList>
#include <QtPlugin>

#include "UserInfo.h"

class LoginManageInterface
{
public:
    virtual ~LoginManageInterface() = default;
    // True exactly when the account accepts the password; info then holds the account.
    virtual bool checkUser(const QString &usr, const QString &pwd, UserInfo &info) = 0;
    // Stores info.pwd (lower-case hex MD5 of the new password) for the account info.usr.
    virtual bool modifyUser(const UserInfo &info) = 0;
    virtual QStringList &getAllUser() = 0;
    // True while the user file is there but holds no usable accounts; the service account then
    // takes the code of the delivered defaults, so the file can be reset from the panel.
    virtual bool userFileDamaged() = 0;
    // Writes the user file from the delivered defaults, a damaged one kept as "<file>.bad";
    // true when the accounts were written.
    virtual bool resetUserFile() = 0;
    // Seconds until checkUser checks the account usr again after failed attempts; 0 when it
    // checks at once. Until then checkUser refuses without checking.
    virtual int attemptWait(const QString &usr)
    {
        Q_UNUSED(usr)
        return 0;
    }
};

#define LoginManageInterface_iid "LoginManageInterface.Plugin.InterfacePlugin"
Q_DECLARE_INTERFACE(LoginManageInterface, LoginManageInterface_iid)

#endif // LOGINMANAGEINTERFACE_H
