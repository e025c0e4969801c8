#include "LoginManage.h"

#include "DataFolders.h"
#include "PasswordHash.h"

LoginManage::LoginManage(QObject *parent)
    : QObject(parent)
    , m_store(DataFolders::userFile(), DataFolders::userDefaultsFile())
{
    refresh();
}

void LoginManage::refresh()
{
    m_store.refresh();
    m_users = m_store.names();
}

bool LoginManage::checkUser(const QString &usr, const QString &pwd, UserInfo &info)
{
    refresh();
    const QString digest = PasswordHash::md5Hex(pwd);
    // With the file damaged the service account is the delivered one: its code opens the reset.
    if (m_store.damaged() && usr == AccountStore::kServiceAccount) {
        UserInfo delivered;
        if (!m_store.defaultsAccept(usr, digest, &delivered))
            return false;
        info = delivered;
        info.pwd = digest;
        return true;
    }
    if (!m_store.contains(usr)) {
        PasswordHash::matches(digest, PasswordHash::unknownAccount());
        return false;
    }
    if (!PasswordHash::matches(digest, m_store.secret(usr)))
        return false;
    info = m_store.account(usr);
    info.pwd = digest;   // the password page compares the old password's digest with it
    return true;
}

bool LoginManage::modifyUser(const UserInfo &info)
{
    refresh();
    const QString digest = info.pwd.toLower();
    if (!m_store.contains(info.usr) || !PasswordHash::isMd5Hex(digest))
        return false;
    return m_store.setPassword(info.usr, digest);
}

QStringList &LoginManage::getAllUser()
{
    refresh();
    return m_users;
}

bool LoginManage::userFileDamaged()
{
    refresh();
    return m_store.damaged();
}

bool LoginManage::resetUserFile()
{
    const bool written = m_store.resetFromDefaults();
    m_users = m_store.names();
    return written;
}
