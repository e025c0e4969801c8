#ifndef USERINFO_H
#define USERINFO_H

#include <QMetaType>
#include <QString>

// One account, and the current user. auth: 4 engineer, 3 factory, 2 service, 1 admin, 0 user, -1 logged out.
struct UserInfo {
    QString usr;
    QString pwd;    // lower-case hex MD5 of the password
    QString nick;
    QString cell;
    QString email;
    int auth = 0;
    QString visit;  // the account's rights text, passed on unchanged
};

Q_DECLARE_METATYPE(UserInfo)

#endif // USERINFO_H
