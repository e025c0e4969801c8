#include "LoginManage.h"

#include "DataFolders.h"
#include "PasswordHash.h"

LoginManage::LoginManage(QObject *parent)
    : QObject(parent)
    , m_store(DataFolders::userFile(), DataFolders::userDefaultsFile())
{
    m_clock.start();
    refresh();
}

void LoginManage::refresh()
{
    m_store.refresh();
    m_users = m_store.names();
}

bool LoginManage::checkUser(const QString &usr, const QString &pwd, UserInfo &info)
{
    // The reset code is checked as the service account's password, so it waits the same way.
    if (m_attempts.waitMs(usr, m_clock.elapsed()) > 0)
        return false;
    const bool ok = check(usr, PasswordHash::md5Hex(pwd), info);
    if (ok)
        m_attempts.succeeded(usr);
    else
        m_attempts.failed(usr, m_clock.elapsed());
    return ok;
}

int LoginManage::attemptWait(const QString &usr)
{
    return int((m_attempts.waitMs(usr, m_clock.elapsed()) + 999) / 1000);
}

bool LoginManage::check(const QString &usr, const QString &digest, UserInfo &info)
{
    refresh();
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
    const PasswordHash::Secret secret = m_store.secret(usr);
    if (!PasswordHash::matches(digest, secret))
        return false;
    // Kept with fewer rounds than new secrets get: stored again at today's figure. The login
    // counts even when that write fails.
    if (secret.rounds < PasswordHash::kRounds)
        m_store.setPassword(usr, digest);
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
