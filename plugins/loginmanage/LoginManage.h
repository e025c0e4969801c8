#ifndef LOGINMANAGE_H
#define LOGINMANAGE_H

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include "AccountStore.h"
#include "AttemptThrottle.h"
#include "LoginManageInterface.h"

// The panel's accounts, kept in the user file (see DataFolders::userFile()).
class LoginManage : public QObject, public LoginManageInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID LoginManageInterface_iid)
    Q_INTERFACES(LoginManageInterface)
    Q_DISABLE_COPY(LoginManage)

public:
    explicit LoginManage(QObject *parent = nullptr);
    ~LoginManage() override = default;

    bool checkUser(const QString &usr, const QString &pwd, UserInfo &info) override;
    bool modifyUser(const UserInfo &info) override;
    QStringList &getAllUser() override;
    bool userFileDamaged() override;
    bool resetUserFile() override;
    int attemptWait(const QString &usr) override;

private:
    void refresh();
    bool check(const QString &usr, const QString &digest, UserInfo &info);

    AccountStore m_store;
    QStringList m_users;
    AttemptThrottle m_attempts;
    QElapsedTimer m_clock;   // monotonic: setting the panel's clock neither ends nor stretches a wait
};

#endif // LOGINMANAGE_H
