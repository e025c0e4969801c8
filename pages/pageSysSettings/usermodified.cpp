/*
 * Lets the logged-in user replace their own password. Showing the page and pressing the button
 * both copy the user record from the application context; the press then reads the three fields,
 * has refusal() test them in a fixed order, and gives the login plug-in a copy of the record with
 * the new hash. After a successful store the fields are emptied and the context's logout callback
 * runs. Refusals and results are word keys that message() translates and shows.
 */
#include "usermodified.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QEvent>
#include <QPainter>
#include <QStyleOption>

#include "Buzzer.h"
#include "CustomEventType.h"
#include "LoginManageInterface.h"
#include "appcontext.h"
#include "commandwrite.h"
#include "passwordtext.h"
#include "ui_usermodified.h"
#include "wgtmsgbox_h.h"
#include "words.h"

namespace {

// Null when there is no application context as well as when the context holds no plug-in;
// onBtnOkClicked() reports both as a failed change.
LoginManageInterface *loginManage()
{
    AppContext *context = AppContext::current();
    return context ? context->loginManage : nullptr;
}

} // namespace

UserModified::UserModified(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::UserModified)
{
    initUi();
    connect(ui->btnOk, &QPushButton::clicked, this, &UserModified::onBtnOkClicked);
}

UserModified::~UserModified()
{
    delete ui;
}

void UserModified::initUi()
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    m_pwdEdits = {ui->lblOriPasswordVal, ui->lblNewPassWordVal, ui->lblRePassWordVal};
    for (QLineEdit *edit : qAsConst(m_pwdEdits)) {
        edit->installEventFilter(this);
        edit->setEchoMode(QLineEdit::Password);
    }
    retranslateUi();

    QFont font = QApplication::font();
    font.setPixelSize(18);
    for (QWidget *w : {static_cast<QWidget *>(ui->lblOriPassword), static_cast<QWidget *>(ui->lblNewPassWord),
                       static_cast<QWidget *>(ui->lblRePassWord), static_cast<QWidget *>(ui->btnOk)})
        w->setFont(font);
}

void UserModified::retranslateUi()
{
    ui->lblOriPassword->setText(word("strOGPwd") + QLatin1Char(':'));
    ui->lblNewPassWord->setText(word("strNewPwd") + QLatin1Char(':'));
    ui->lblRePassWord->setText(word("strNewPwdAgn") + QLatin1Char(':'));
    ui->btnOk->setText(word("strEdit"));
}

bool UserModified::event(QEvent *event)
{
    if (event->type() == QEvent::Type(eEventLanguage)) {
        retranslateUi();
        return true;
    }
    return QWidget::event(event);
}

bool UserModified::eventFilter(QObject *watched, QEvent *event)
{
    return QWidget::eventFilter(watched, event);
}

// A QWidget subclass does not draw a style sheet background by itself; painting PE_Widget through
// the style makes it appear.
void UserModified::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void UserModified::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadCurUser();
}

// Empties the fields too, so text typed before the page was hidden is gone at the next showing.
// Without a context the previous user record stays.
void UserModified::loadCurUser()
{
    if (AppContext *context = AppContext::current())
        m_user = context->user;
    qDebug() << "password page for" << m_user.usr << m_user.nick;
    for (QLineEdit *edit : qAsConst(m_pwdEdits))
        edit->clear();
}

// The hex digits come out in lower case and refusal() compares exactly, so the stored hash must be
// in lower case as well.
QString UserModified::md5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// The first failing check wins: with a correct old password 1234, a new one of 1234 and a repeat
// of 12345 give strPwdSame, not strPwdAgnDif. Missing rights and a wrong old password share one
// key. The results are string literals, so the caller need not copy them.
const char *UserModified::refusal(const QString &oldText, const QString &newText, const QString &repeat) const
{
    // Logged out the user record is empty: nothing to compare the old password with.
    if (!CommandWrite::permitted(m_writeLevel) || m_user.pwd.isEmpty() || md5Hex(oldText) != m_user.pwd)
        return "strOGPwdFalse";
    // The login dialog refuses an empty password, so a stored one would lock the account out.
    if (newText.isEmpty())
        return "strPwdEmpty";
    if (newText == oldText)
        return "strPwdSame";
    if (newText != repeat)
        return "strPwdAgnDif";
    return nullptr;
}

void UserModified::onBtnOkClicked()
{
    Buzzer::instance()->beep();
    // The user of this moment, not of the last showing: a login or logout may have come since.
    if (AppContext *context = AppContext::current())
        m_user = context->user;

    const QString oldText = passwordText(ui->lblOriPasswordVal->text());
    const QString newText = passwordText(ui->lblNewPassWordVal->text());
    const QString repeat = passwordText(ui->lblRePassWordVal->text());
    if (const char *key = refusal(oldText, newText, repeat)) {
        qInfo() << "password change refused:" << key;
        message(key);
        return;
    }

    // The new hash goes into a copy, so m_user still matches the stored account if the plug-in
    // refuses.
    UserInfo changed = m_user;
    changed.pwd = md5Hex(newText);
    LoginManageInterface *login = loginManage();
    if (!login || !login->modifyUser(changed)) {
        qWarning() << "password change for" << m_user.usr << "not stored";
        message("strPwdChgFail");
        return;
    }
    // The box blocks until it is closed, so the user has read the result before the logout
    // callback runs.
    message("strChgSucReLogin");
    loadCurUser();
    if (AppContext *context = AppContext::current(); context && context->logout)
        context->logout();
}

void UserModified::message(const char *key)
{
    WgtMsgBox_H box(word(key), eMsgInfo, AppContext::dialogParent());
    box.exec();
}
