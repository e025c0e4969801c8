#include "loginui.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "Buzzer.h"
#include "DataFolders.h"
#include "LoginManageInterface.h"
#include "formdialogbg_h.h"
#include "appcontext.h"
#include "passwordtext.h"
#include "shelllog.h"
#include "ui_loginui.h"
#include "wgtmsgbox_h.h"
#include "words.h"

namespace {

// The account whose code unlocks the reset of the user file.
const QString kServiceAccount = QStringLiteral("feserve");
const int kWordSeconds = 4057;   // the unit "s"


// The login plug-in writes the user file from the defaults when it is missing; a file still
// missing (or unreadable) after a check means the accounts have nowhere to live.
bool userFileUsable()
{
    const QFileInfo file(DataFolders::userFile());
    return file.isFile() && file.isReadable();
}

LoginManageInterface *loginManage()
{
    const AppContext *context = AppContext::current();
    return context ? context->loginManage : nullptr;
}

QFont pixelFont(int px)
{
    QFont font = QApplication::font();
    font.setPixelSize(px);
    return font;
}

} // namespace

LoginUI::LoginUI(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::LoginUI)
    , m_bg(new Ui::FormDialogBg_H)
    , m_waitTimer(new QTimer(this))
{
    m_bg->setupUi(this);
    ui->setupUi(m_bg->Bodywidget);

    // A frameless child of the main window: it dims the window's top 1200 x 700 and never moves.
    setWindowFlags(Qt::FramelessWindowHint);

    ui->main_widget->setBgColor(QColor(245, 245, 245));
    const QFont font18 = pixelFont(18);
    ui->label->setFont(font18);
    ui->label_2->setFont(font18);
    ui->lEdit_passwd->setFont(font18);
    ui->lEdit_passwd->setEchoMode(QLineEdit::Password);
    ui->label_info->setFont(pixelFont(15));
    ui->label_info->clear();
    ui->btn_quit->setFont(font18);
    ui->btn_submit->setFont(font18);
    ui->lblInit->setFont(font18);
    // Their look comes from ":/qss/default.css".
    ui->btn_quit->setProperty("dialogButton", true);
    ui->btn_submit->setProperty("dialogButton", true);

    // Set once: the dialog does not follow a language change while it is open.
    ui->label->setText(word("strNickName") + QLatin1Char(':'));
    ui->label_2->setText(word("strPsw") + QLatin1Char(':'));
    ui->btn_quit->setText(word("strEsc"));
    ui->btn_submit->setText(word("strLogin"));
    ui->lblInit->setText(word("strForgetPwd"));

    ui->lblInit->installEventFilter(this);
    connect(ui->btn_submit, &QPushButton::clicked, this, &LoginUI::btnSubmitSlot);
    connect(ui->btn_quit, &QPushButton::clicked, this, &LoginUI::btnQuitSlot);
    m_waitTimer->setInterval(1000);
    connect(m_waitTimer, &QTimer::timeout, this, &LoginUI::countDown);
}

LoginUI::~LoginUI()
{
    delete ui;
    delete m_bg;
}

bool LoginUI::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel *>(watched)) {
        if (m_mode == 1)
            return true;
        if (watched == ui->lblInit) {
            setForgetPwdMode();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoginUI::showEvent(QShowEvent *event)
{
    // The dialog's own handling would re-centre it over the parent; it must stay put.
    Q_UNUSED(event)
}

void LoginUI::setForgetPwdMode()
{
    m_mode = 1;
    ui->label->hide();
    ui->lEdit_user->hide();
    ui->lblInit->hide();
    ui->lEdit_passwd->clear();
    ui->label_info->clear();
    ui->label_2->setText(word("strVerification") + QLatin1Char(':'));
    ui->btn_submit->setText(word("strSure"));
}

void LoginUI::btnSubmitSlot()
{
    Buzzer::instance()->beep();
    if (m_mode == 0)
        submitLogin();
    else
        submitResetCode();
}

void LoginUI::submitLogin()
{
    const QString user = ui->lEdit_user->text().simplified();
    const QString password = passwordText(ui->lEdit_passwd->text());
    LoginManageInterface *login = loginManage();
    if (user.isEmpty() || password.isEmpty() || !login || showWait(user))
        return;
    UserInfo record;
    const bool ok = login->checkUser(user, password, record);
    // Every login fails while the user file cannot be written: say that, not "Login failed".
    if (!ok && !userFileUsable()) {
        qWarning() << "no usable user file:" << DataFolders::userFile();
        ui->label_info->setText(word("strUserFileFail"));
        return;
    }
    // A damaged file refuses every account: point at the way back.
    if (!ok && login->userFileDamaged()) {
        ui->label_info->setText(word("strUserFileBad"));
        return;
    }
    if (!ok && showWait(user))
        return;
    loginHandle(ok, record);
}

void LoginUI::submitResetCode()
{
    const QString code = passwordText(ui->lEdit_passwd->text());
    LoginManageInterface *login = loginManage();
    UserInfo record;
    // An empty code is refused here: the reset must never hang on how the plug-in treats it.
    if (code.isEmpty() || !login) {
        ui->label_info->setText(word("strErr_pwd"));
        return;
    }
    if (showWait(kServiceAccount))
        return;
    if (!login->checkUser(kServiceAccount, code, record)) {
        if (!showWait(kServiceAccount))
            ui->label_info->setText(word("strErr_pwd"));
        return;
    }
    resetUserFile();
}

// After failed attempts the plug-in checks usr again only after a wait: shown, counting down.
bool LoginUI::showWait(const QString &usr)
{
    LoginManageInterface *login = loginManage();
    const int seconds = login ? login->attemptWait(usr) : 0;
    if (seconds <= 0) {
        m_waitTimer->stop();
        return false;
    }
    ui->label_info->setText(word("strLoginWait") + QLatin1Char(' ') + QString::number(seconds) + QLatin1Char(' ')
                            + word(kWordSeconds));
    m_waitUser = usr;
    m_waitTimer->start();
    return true;
}

void LoginUI::countDown()
{
    if (!showWait(m_waitUser))
        ui->label_info->clear();
}

void LoginUI::resetUserFile()
{
    // The plug-in owns the file: it keeps a damaged one aside and secures the delivered accounts at once.
    LoginManageInterface *login = loginManage();
    const bool written = login && login->resetUserFile();
    if (!written)
        qCWarning(lcShell) << "the user file could not be rewritten from" << DataFolders::userDefaultsFile();

    WgtMsgBox_H box(word(written ? "strResetSuccess" : "strResetFail") + QLatin1Char('!'), eMsgInfo,
                    AppContext::dialogParent());
    box.exec();
    // After a failure the dialog stays open, so the operator can try again or leave.
    if (written)
        reject();
}

void LoginUI::loginHandle(bool ok, UserInfo &login)
{
    ui->label_info->setText(word(ok ? "strLoginSuccess" : "strLoginFail"));
    if (!ok)
        return;
    emit sendLoginSuccess(login);
    reject();
}

void LoginUI::btnQuitSlot()
{
    Buzzer::instance()->beep();
    reject();
}
