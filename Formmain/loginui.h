#ifndef LOGINUI_H
#define LOGINUI_H

#include <QDialog>

#include "UserInfo.h"

class QTimer;

namespace Ui {
class FormDialogBg_H;
class LoginUI;
}

// The login dialog, laid over the main window like the message box. Mode 0 checks a user name
// and password with the login plug-in; mode 1 (the forgotten-password label) takes the service
// code and, when the plug-in accepts it for "feserve", puts the delivered accounts back.
class LoginUI : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(LoginUI)

public:
    explicit LoginUI(QWidget *parent = nullptr);
    ~LoginUI() override;

    void setForgetPwdMode();
    int mode() const { return m_mode; }

signals:
    void sendLoginSuccess(UserInfo login);

private slots:
    void btnSubmitSlot();
    void btnQuitSlot();

public slots:
    void loginHandle(bool ok, UserInfo &login);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void submitLogin();
    void submitResetCode();
    void resetUserFile();
    bool showWait(const QString &usr);
    void countDown();

    Ui::LoginUI *ui;
    Ui::FormDialogBg_H *m_bg;
    int m_mode = 0;
    QTimer *m_waitTimer;   // counts the shown wait down, once a second
    QString m_waitUser;
};

#endif // LOGINUI_H
