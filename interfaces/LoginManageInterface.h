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
};

#define LoginManageInterface_iid "LoginManageInterface.Plugin.InterfacePlugin"
Q_DECLARE_INTERFACE(LoginManageInterface, LoginManageInterface_iid)

#endif // LOGINMANAGEINTERFACE_H
