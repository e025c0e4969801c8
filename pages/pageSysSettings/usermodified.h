#ifndef USERMODIFIED_H
#define USERMODIFIED_H

#include <QVector>
#include <QWidget>

#include "UserInfo.h"

class QLineEdit;

namespace Ui {
class UserModified;
}

// The password page: the current user changes the password of their own account through the
// login plug-in and is logged out afterwards, so the new password is used at once.
class UserModified : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(UserModified)

public:
    explicit UserModified(QWidget *parent = nullptr);
    ~UserModified() override;

    // The rights level of the settings group that opened the page; a change needs at least it.
    void setWriteLevel(int level) { m_writeLevel = level; }
    int writeLevel() const { return m_writeLevel; }

signals:
    void signalUserInfo(UserInfo user);

public slots:
    void onBtnOkClicked();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void initUi();
    void retranslateUi();
    void loadCurUser();
    // The first refusal of the typed texts, or null when the change may be stored.
    const char *refusal(const QString &oldText, const QString &newText, const QString &repeat) const;
    void message(const char *key);
    static QString md5Hex(const QString &text);

    Ui::UserModified *ui;
    QVector<QLineEdit *> m_pwdEdits;
    UserInfo m_user;
    int m_writeLevel = 0;
};

#endif // USERMODIFIED_H
