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
    if (!m_store.contains(usr))
        return false;
    const QString digest = PasswordHash::md5Hex(pwd);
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
