/*
 * Drives the login dialog by typing and clicking, then checks its info line, its result and what
 * reached the plug-in. The earlier tests run against a recording fake; the later ones switch to
 * the real plug-in library and a real user file, whose content carries over from one test to the
 * next. Modal dialogs and message boxes block the caller, so their steps are queued as timers
 * beforehand and run inside the nested event loop. Before each test the fake is put back and the
 * recorded log is emptied; after it the log is searched for passwords and their digests.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPluginLoader>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "Buzzer.h"
#include "DataFolders.h"
#include "LoginManageInterface.h"
#include "fakelanguage.h"
#include "formmain.h"
#include "loginui.h"
#include "logrecorder.h"
#include "namedchild.h"
#include "wgtmsgbox_h.h"
#include "wgttitlebarext.h"

namespace {

// Initial passwords of the delivered accounts, as the README names them.
const char *const kServicePassword = "Service-3752";
// The code the reset mode accepts in the tests with the real plug-in; the dialog has it checked
// under the user name "feserve".
const char *const kEngineerCode = "Serve-2847";
const char *const kChangedPassword = "Changed-7710";

// Gives the 32 lowercase hex digits of the digest over the UTF-8 bytes. modifyUser takes a
// password in this form, while checkUser takes the plain text.
QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Everything that must never reach a log line.
QStringList secrets()
{
    // Six passwords, each as plain text and as digest, give twelve strings to search for. A
    // password newly used in a test has to be added here, or its appearance in the log goes
    // unnoticed.
    QStringList all;
    for (const char *pw : {"Serve-2847", "Factory-6193", "Service-3752", "Admin-9416", "User-5028", kChangedPassword}) {
        all << QString::fromLatin1(pw) << md5(QString::fromLatin1(pw));
    }
    return all;
}

// A file that cannot be opened reads as empty, the same as a file without content. Tests that
// compare before and after therefore need the file to exist first if the comparison is to prove
// anything.
QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The "pwd" texts of the user file: bare digests a secured file does not hold.
int bareDigestCount()
{
    // A missing or unparsable file gives an empty array and so a count of 0. A result of 0 needs a
    // second check that the accounts are really there, such as the logins that follow it in
    // resetRestoresDeliveredAccounts.
    int count = 0;
    for (const QJsonValue &v : QJsonDocument::fromJson(fileText(DataFolders::userFile())).array())
        count += v.toObject().value("pwd").toString().isEmpty() ? 0 : 1;
    return count;
}

// Answers the next message box over the main window; its text goes to *text.
void answerNextBox(bool ok, QString *text)
{
    // Call this before the click that opens the box: the lookup runs at the next pass of an event
    // loop, which is then the one inside the box. It looks once; if no box is visible at that
    // moment, *text keeps its old value and the caller's comparison fails. The string must still
    // exist when the timer fires.
    QTimer::singleShot(0, [ok, text] {
        for (WgtMsgBox_H *box : FormMain::instance()->findChildren<WgtMsgBox_H *>()) {
            if (!box->isVisible())
                continue;
            *text = child<QLabel>(box, "lblMessage")->text();
            // The text is read before the click, since the click may end the box.
            child<QPushButton>(box, ok ? "btnOk" : "btnCancel")->click();
            return;
        }
    });
}

// Runs the dialog modally as the main window does; steps run inside the modal run.
int runDialog(LoginUI &dialog, const std::function<void()> &steps)
{
    // A zero timer cannot fire before an event loop runs, so the steps start once exec() is
    // running. With the dialog as context object, neither timer fires after the dialog is
    // destroyed.
    QTimer::singleShot(0, &dialog, steps);
    // The tests expect the result 0, so 99 marks a run that no step has ended within 8 seconds.
    QTimer::singleShot(8000, &dialog, [&dialog] { dialog.done(99); });   // fail, not hang
    return dialog.exec();
}

// A login plug-in that records what it was asked.
class RecordingLogin : public LoginManageInterface
{
public:
    // Name and password of each check in call order, exactly as the dialog passed them, so the
    // tests can see the trimming and count the calls.
    QList<QPair<QString, QString> > calls;
    bool accept = false;
    UserInfo account;
    QStringList users;
    int wait = 0;            // seconds attemptWait answers
    int waitAfterCheck = -1; // the wait a refused check starts; -1: none

    // Accepting copies the prepared account to the caller. Refusing leaves info untouched and may
    // start a wait: with waitAfterCheck at 8, attemptWait answers 0 before the check and 8 after
    // it, as when this very failure used up the last try.
    bool checkUser(const QString &usr, const QString &pwd, UserInfo &info) override
    {
        calls.append({usr, pwd});
        if (accept)
            info = account;
        else if (waitAfterCheck >= 0)
            wait = waitAfterCheck;
        return accept;
    }
    int attemptWait(const QString &) override { return wait; }
    bool modifyUser(const UserInfo &) override { return false; }
    QStringList &getAllUser() override { return users; }
    bool userFileDamaged() override { return false; }
    bool resetUserFile() override { return false; }
};

} // namespace

// Qt Test runs the private slots in the order they are declared here, and a slot ending in _data
// supplies the rows for the slot of the same name. The order matters for the tests with the real
// plug-in, because they work on one shared user file.
class TstLoginUI : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void submitSimplifiesAndSkipsEmpty_data();
    void submitSimplifiesAndSkipsEmpty();
    void successEmitsOnceThenCloses();
    void failureStaysOpen();
    void forgottenPasswordMode();
    void resetCodeChecks_data();
    void resetCodeChecks();
    void waitIsShownAndCountedDown_data();
    void waitIsShownAndCountedDown();

    void loginAndLogoutWithDeliveredAccount();
    void wrongResetCodeKeepsFile();
    void resetRestoresDeliveredAccounts();
    void failedRewriteIsReported();
    void damagedUserFileHasAWayBack();
    void userFileThatCannotBeWrittenIsNamed();
    void wrongResetCodesWait();

private:
    // These helpers find widgets by object name, so renaming a widget in the dialog's form breaks
    // the tests when they run and not when they compile.
    QLineEdit *edit(LoginUI &d, const char *name) { return child<QLineEdit>(&d, name); }
    QString info(LoginUI &d) { return child<QLabel>(&d, "label_info")->text(); }
    void click(LoginUI &d, const char *name) { child<QPushButton>(&d, name)->click(); }
    // Holds for the current test, since init() sets the pointer back to the fake before the next
    // one.
    void useRealPlugin() { m_main->m_loginManage = m_plugin; }

    FormMain *m_main = nullptr;
    FakeLanguage m_language;
    RecordingLogin m_fake;
    QPluginLoader m_loader;
    // The root object of the loaded library. Qt deletes it when the library is unloaded, so
    // nothing here may delete it.
    LoginManageInterface *m_plugin = nullptr;
    QString m_defaults;
};

void TstLoginUI::initTestCase()
{
    // The plug-in reads the defaults beside the executable, as in the program folder.
    m_defaults = DataFolders::userDefaultsFile();
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first. The user
    // file is removed as well, so that accounts changed in an earlier run cannot influence this
    // one.
    QFile::remove(m_defaults);
    QVERIFY(QFile::copy(UPS_APP_DIR "/usrInfo.defaults.txt", m_defaults));
    QFile::remove(DataFolders::userFile());

    m_loader.setFileName(QStringLiteral(UPS_APP_DIR "/libloginmanage.so"));
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
    // The cast gives null if the library's root object does not implement the interface, which
    // would mean that a wrong or outdated library was loaded.
    m_plugin = qobject_cast<LoginManageInterface *>(m_loader.instance());
    QVERIFY(m_plugin);

    WgtMsgBox_H::setSelfCloseInterval(5000);
    m_main = new FormMain;
    m_main->m_language = &m_language;
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    LogRecorder::start();
}

void TstLoginUI::cleanupTestCase()
{
    LogRecorder::stop();
    delete m_main;
}

void TstLoginUI::init()
{
    // Assigning a fresh object clears the calls, the answers and the waits but keeps the address,
    // so the pointer handed to the main window stays valid. This runs before each data row too.
    m_fake = RecordingLogin();
    m_main->m_loginManage = &m_fake;
    LogRecorder::clear();
}

void TstLoginUI::cleanup()
{
    // A failed check in cleanup() counts against the test that has just run, so the report names
    // the test that caused the log line. The message leaves out the secret itself, which would
    // otherwise end up in the test output.
    const QString logged = LogRecorder::text();
    for (const QString &secret : secrets())
        QVERIFY2(!logged.contains(secret), "a password or its digest was logged");
}

void TstLoginUI::submitSimplifiesAndSkipsEmpty_data()
{
    QTest::addColumn<bool>("plugin");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("calledUser");   // empty: no call expected
    QTest::addColumn<QString>("calledPassword");

    // Blanks and tabs at the ends vanish and inner runs shrink to one space, so "a \t\t b" has to
    // arrive as "a b". This applies to the password as well as to the user name.
    QTest::newRow("blanks at both ends") << true << "  FE \t" << " Factory-6193  " << "FE" << "Factory-6193";
    QTest::newRow("inner runs become one space") << true << "two   words" << "a \t\t b" << "two words" << "a b";
    QTest::newRow("blank user") << true << "   " << "pw" << "" << "";
    QTest::newRow("blank password") << true << "FE" << " \t " << "" << "";
    // Without a plug-in a complete entry must behave like a blank one: no check and no message.
    QTest::newRow("no plug-in") << false << "FE" << "pw" << "" << "";
}

void TstLoginUI::submitSimplifiesAndSkipsEmpty()
{
    QFETCH(bool, plugin);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, calledUser);
    QFETCH(QString, calledPassword);
    if (!plugin)
        m_main->m_loginManage = nullptr;

    LoginUI dialog(m_main);
    QCOMPARE(edit(dialog, "lEdit_passwd")->echoMode(), QLineEdit::Password);
    // The counter belongs to a shared instance that other tests also advance, so only the
    // difference counts. One click gives one beep, even when the entry is then ignored.
    const int beeps = Buzzer::instance()->beepCount();
    edit(dialog, "lEdit_user")->setText(user);
    edit(dialog, "lEdit_passwd")->setText(password);
    click(dialog, "btn_submit");

    QCOMPARE(Buzzer::instance()->beepCount(), beeps + 1);
    if (calledUser.isEmpty()) {
        QVERIFY(m_fake.calls.isEmpty());
        QVERIFY(info(dialog).isEmpty());
    } else {
        QCOMPARE(m_fake.calls.size(), 1);
        QCOMPARE(m_fake.calls.first().first, calledUser);
        QCOMPARE(m_fake.calls.first().second, calledPassword);
    }
}

void TstLoginUI::successEmitsOnceThenCloses()
{
    m_fake.accept = true;
    m_fake.account.usr = "SE";
    m_fake.account.nick = "service";
    m_fake.account.auth = 2;

    LoginUI dialog(m_main);
    QSignalSpy spy(&dialog, &LoginUI::sendLoginSuccess);
    bool openAtSignal = false;
    // The lambda is called directly during the emit, so it sees whether the dialog is still open
    // at that moment. Receivers of the signal may rely on that.
    connect(&dialog, &LoginUI::sendLoginSuccess, &dialog, [&] { openAtSignal = dialog.isVisible(); });

    const int result = runDialog(dialog, [&] {
        edit(dialog, "lEdit_user")->setText("SE");
        edit(dialog, "lEdit_passwd")->setText("pw");
        click(dialog, "btn_submit");
    });

    // Quitting also ends with 0, as failureStaysOpen shows. The result by itself does not prove a
    // login; the signal count does.
    QCOMPARE(result, 0);
    QCOMPARE(spy.count(), 1);
    QVERIFY(openAtSignal);
    const UserInfo sent = spy.first().first().value<UserInfo>();
    QCOMPARE(sent.usr, QStringLiteral("SE"));
    QCOMPARE(sent.auth, 2);
    QCOMPARE(info(dialog), QStringLiteral("en:strLoginSuccess"));
}

void TstLoginUI::failureStaysOpen()
{
    LoginUI dialog(m_main);
    QSignalSpy spy(&dialog, &LoginUI::sendLoginSuccess);
    bool openAfterFailure = false;
    QString shown;
    // A failing QCOMPARE in here leaves only the lambda. The quit click is then skipped, the time
    // limit ends the dialog with 99, and the comparison of the result fails as well.
    const int result = runDialog(dialog, [&] {
        edit(dialog, "lEdit_user")->setText("SE");
        edit(dialog, "lEdit_passwd")->setText("wrong");
        click(dialog, "btn_submit");
        openAfterFailure = dialog.isVisible();
        // Taken before the quit click, so that it is the message of the failed login and not
        // anything a later step might show.
        shown = info(dialog);
        QCOMPARE(edit(dialog, "lEdit_user")->text(), QStringLiteral("SE"));
        QCOMPARE(edit(dialog, "lEdit_passwd")->text(), QStringLiteral("wrong"));
        click(dialog, "btn_quit");
    });

    QCOMPARE(result, 0);
    QVERIFY(openAfterFailure);
    QCOMPARE(shown, QStringLiteral("en:strLoginFail"));
    QCOMPARE(spy.count(), 0);
}

void TstLoginUI::forgottenPasswordMode()
{
    LoginUI dialog(m_main);
    dialog.show();
    // Some text has to be there first, or the later check for an empty field would pass even if
    // the switch of mode did not clear it.
    edit(dialog, "lEdit_passwd")->setText("typed");
    QTest::mouseClick(child<QLabel>(&dialog, "lblInit"), Qt::LeftButton);

    QCOMPARE(dialog.mode(), 1);
    // isHidden() reports the widget's own hidden flag, while isVisible() would also be false
    // because of a hidden parent.
    QVERIFY(child<QLabel>(&dialog, "label")->isHidden());
    QVERIFY(edit(dialog, "lEdit_user")->isHidden());
    QVERIFY(child<QLabel>(&dialog, "lblInit")->isHidden());
    QVERIFY(edit(dialog, "lEdit_passwd")->text().isEmpty());
    QCOMPARE(edit(dialog, "lEdit_passwd")->echoMode(), QLineEdit::Password);
    QCOMPARE(child<QLabel>(&dialog, "label_2")->text(), QStringLiteral("en:strVerification:"));
    QCOMPARE(child<QPushButton>(&dialog, "btn_submit")->text(), QStringLiteral("en:strSure"));
}

void TstLoginUI::resetCodeChecks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("calledCode");   // empty: the plug-in must not be asked

    QTest::newRow("empty code refused unasked") << "" << "";
    QTest::newRow("blank code refused unasked") << "  \t " << "";
    // The reset mode shows no user field, so the dialog supplies the fixed name itself. The fake
    // refuses the code, which is why this row ends with the same message as the two that are not
    // asked.
    QTest::newRow("code simplified, asked for feserve") << " 12  34 " << "12 34";
}

void TstLoginUI::resetCodeChecks()
{
    QFETCH(QString, code);
    QFETCH(QString, calledCode);

    const QByteArray before = fileText(DataFolders::userFile());
    LoginUI dialog(m_main);
    dialog.setForgetPwdMode();
    edit(dialog, "lEdit_passwd")->setText(code);
    click(dialog, "btn_submit");

    if (calledCode.isEmpty()) {
        QVERIFY(m_fake.calls.isEmpty());
    } else {
        QCOMPARE(m_fake.calls.size(), 1);
        QCOMPARE(m_fake.calls.first().first, QStringLiteral("feserve"));
        QCOMPARE(m_fake.calls.first().second, calledCode);
    }
    QCOMPARE(info(dialog), QStringLiteral("en:strErr_pwd"));
    QCOMPARE(dialog.mode(), 1);
    // The fake writes nothing, so a difference here would mean that the dialog itself touched the
    // user file.
    QCOMPARE(fileText(DataFolders::userFile()), before);
}

void TstLoginUI::waitIsShownAndCountedDown_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("waitBefore");   // else the refused check starts it
    QTest::newRow("login, waiting already") << 0 << true;
    QTest::newRow("login, the failure that starts it") << 0 << false;
    QTest::newRow("reset code, waiting already") << 1 << true;
    QTest::newRow("reset code, the failure that starts it") << 1 << false;
}

// While the plug-in makes a name wait, a submit is not checked; the wait is shown counting
// down, and the line clears when it is over.
void TstLoginUI::waitIsShownAndCountedDown()
{
    QFETCH(int, mode);
    QFETCH(bool, waitBefore);
    LoginUI dialog(m_main);
    if (mode == 1)
        dialog.setForgetPwdMode();
    else
        edit(dialog, "lEdit_user")->setText("SE");
    edit(dialog, "lEdit_passwd")->setText("pw");
    // With a wait already running the dialog must not ask for a check, hence 0 calls. Otherwise
    // the check is made, is refused and sets the wait to 8; the dialog has to ask for the wait
    // again afterwards to show it.
    if (waitBefore)
        m_fake.wait = 8;
    else
        m_fake.waitAfterCheck = 8;
    click(dialog, "btn_submit");

    QCOMPARE(m_fake.calls.size(), waitBefore ? 0 : 1);
    QCOMPARE(info(dialog), QStringLiteral("en:strLoginWait 8 en:4057"));
    // Nothing is clicked from here on. The fake's answer changes from 8 to 7 and then to 0, and
    // the line can follow only if the dialog keeps asking the plug-in by itself.
    m_fake.wait = 7;
    QTRY_COMPARE_WITH_TIMEOUT(info(dialog), QStringLiteral("en:strLoginWait 7 en:4057"), 2500);
    m_fake.wait = 0;
    QTRY_COMPARE_WITH_TIMEOUT(info(dialog), QString(), 2500);
}

void TstLoginUI::loginAndLogoutWithDeliveredAccount()
{
    useRealPlugin();
    // The auth value -1 means that nobody is logged in. It decides whether the button opens the
    // dialog or asks about logging out.
    QCOMPARE(m_main->m_user.auth, -1);

    // The title bar's login button while logged out opens the dialog over the main window.
    bool dialogFound = false;
    // Queued first because onLogin() does not return until the dialog has closed. If no dialog is
    // found, dialogFound stays false and the check after onLogin() reports it.
    QTimer::singleShot(0, [&] {
        LoginUI *dialog = m_main->findChild<LoginUI *>();
        dialogFound = dialog && dialog->isVisible();
        if (!dialog)
            return;
        QTimer::singleShot(8000, dialog, [dialog] { dialog->done(99); });   // fail, not hang
        edit(*dialog, "lEdit_user")->setText("SE");
        edit(*dialog, "lEdit_passwd")->setText(kServicePassword);
        click(*dialog, "btn_submit");
    });
    FormMain::onLogin();
    QVERIFY(dialogFound);
    QVERIFY(!m_main->findChild<LoginUI *>());   // destroyed after its run
    QCOMPARE(m_main->m_user.usr, QStringLiteral("SE"));
    QCOMPARE(m_main->m_user.nick, QStringLiteral("service"));
    QCOMPARE(m_main->m_user.auth, 2);
    auto *titleBar = m_main->findChild<wgttitlebarext *>();
    QVERIFY(titleBar);
    // U+FF01 is the fullwidth exclamation mark, which the title bar puts after the greeting.
    QCOMPARE(titleBar->welcomeText(), QString("service, en:strWelCome") + QChar(0xFF01));

    // The title bar's login button while logged in asks before logging out.
    QString asked;
    answerNextBox(true, &asked);
    FormMain::onLogin();
    QCOMPARE(asked, QStringLiteral("en:strQuitLogout"));
    QCOMPARE(m_main->m_user.auth, -1);
    QVERIFY(titleBar->welcomeText().isEmpty());
}

void TstLoginUI::wrongResetCodeKeepsFile()
{
    useRealPlugin();
    // Called for its side effect; the returned list is not used. Without an existing file the
    // comparison at the end would set one empty text against another.
    m_plugin->getAllUser();   // the user file exists
    const QByteArray before = fileText(DataFolders::userFile());
    QVERIFY(!before.isEmpty());

    LoginUI dialog(m_main);
    dialog.setForgetPwdMode();
    // A password that is valid for a different account, so the refusal shows that the code is
    // checked for its own account and not against any stored password.
    edit(dialog, "lEdit_passwd")->setText(kServicePassword);   // another account's password
    click(dialog, "btn_submit");

    QCOMPARE(info(dialog), QStringLiteral("en:strErr_pwd"));
    QCOMPARE(fileText(DataFolders::userFile()), before);
}

void TstLoginUI::resetRestoresDeliveredAccounts()
{
    useRealPlugin();
    UserInfo changed;
    changed.usr = "SE";
    changed.pwd = md5(kChangedPassword);
    // The changed password is proved to work before the reset. Otherwise its refusal afterwards
    // could simply mean that the change had never been stored.
    QVERIFY(m_plugin->modifyUser(changed));
    UserInfo record;
    QVERIFY(m_plugin->checkUser("SE", kChangedPassword, record));
    // A reset must not log anybody in. The test therefore expects no success signal and the same
    // auth value in the main window as before.
    const UserInfo userBefore = m_main->m_user;

    LoginUI dialog(m_main);
    QSignalSpy spy(&dialog, &LoginUI::sendLoginSuccess);
    QString notice;
    const int result = runDialog(dialog, [&] {
        QTest::mouseClick(child<QLabel>(&dialog, "lblInit"), Qt::LeftButton);
        edit(dialog, "lEdit_passwd")->setText(kEngineerCode);
        answerNextBox(true, &notice);
        click(dialog, "btn_submit");
    });

    QCOMPARE(result, 0);
    QCOMPARE(notice, QStringLiteral("en:strResetSuccess!"));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_main->m_user.auth, userBefore.auth);
    // Taken over by the plug-in at once: no bare digest stays in the file.
    QCOMPARE(bareDigestCount(), 0);
    QVERIFY(m_plugin->checkUser("SE", kServicePassword, record));
    QVERIFY(!m_plugin->checkUser("SE", kChangedPassword, record));
    // The account that was not changed must work too, because the reset rewrites the whole file
    // and not just one entry.
    QVERIFY(m_plugin->checkUser("user", "User-5028", record));
}

void TstLoginUI::failedRewriteIsReported()
{
    useRealPlugin();
    m_plugin->getAllUser();
    const QByteArray before = fileText(DataFolders::userFile());
    const QString aside = m_defaults + ".aside";
    QFile::remove(aside);
    // With the defaults moved away the plug-in has nothing to restore from, so the code is
    // accepted but the rewrite fails. An old ".aside" file is removed first because QFile::rename
    // does not overwrite.
    QVERIFY(QFile::rename(m_defaults, aside));

    LoginUI dialog(m_main);
    QString notice;
    bool openAfterFailure = false;
    runDialog(dialog, [&] {
        dialog.setForgetPwdMode();
        edit(dialog, "lEdit_passwd")->setText(kEngineerCode);
        answerNextBox(true, &notice);
        click(dialog, "btn_submit");
        openAfterFailure = dialog.isVisible();
        click(dialog, "btn_quit");
    });
    // Moved back before the comparisons: a failing one returns at once, and the later tests would
    // then have no defaults to reset from.
    QVERIFY(QFile::rename(aside, m_defaults));

    QCOMPARE(notice, QStringLiteral("en:strResetFail!"));
    QVERIFY(openAfterFailure);
    QCOMPARE(fileText(DataFolders::userFile()), before);
}

void TstLoginUI::damagedUserFileHasAWayBack()
{
    useRealPlugin();
    // Breaks off in the middle of an entry, so it does not parse as JSON. The block below closes
    // the file and so flushes it before the plug-in reads it.
    const QByteArray broken("[{\"usr\": \"SE\", \"pwd\": ");
    {
        QFile file(DataFolders::userFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(broken);
    }
    // With no ".bad" file beforehand, the one compared at the end must come from this run and must
    // hold the damaged bytes unchanged.
    QFile::remove(DataFolders::userFile() + ".bad");

    LoginUI dialog(m_main);
    QString notice;
    QString shown;
    const int result = runDialog(dialog, [&] {
        edit(dialog, "lEdit_user")->setText("SE");
        edit(dialog, "lEdit_passwd")->setText(kServicePassword);
        click(dialog, "btn_submit");
        // The login names the damaged file instead of calling the password wrong. The reset that
        // follows in the same dialog must accept its code although the user file cannot be read.
        shown = info(dialog);
        QTest::mouseClick(child<QLabel>(&dialog, "lblInit"), Qt::LeftButton);
        edit(dialog, "lEdit_passwd")->setText(kEngineerCode);
        answerNextBox(true, &notice);
        click(dialog, "btn_submit");
    });

    QCOMPARE(shown, QStringLiteral("en:strUserFileBad"));
    QCOMPARE(result, 0);
    QCOMPARE(notice, QStringLiteral("en:strResetSuccess!"));
    QCOMPARE(fileText(DataFolders::userFile() + ".bad"), broken);
    UserInfo record;
    QVERIFY(m_plugin->checkUser("SE", kServicePassword, record));
}

void TstLoginUI::userFileThatCannotBeWrittenIsNamed()
{
    // A plain file where the user file's folder belongs: no user, root included, can create it.
    useRealPlugin();
    const QString folder = QFileInfo(DataFolders::userFile()).absolutePath();
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    LoginUI dialog(m_main);
    edit(dialog, "lEdit_user")->setText("SE");
    edit(dialog, "lEdit_passwd")->setText(kServicePassword);
    click(dialog, "btn_submit");
    const QString shown = info(dialog);

    // Removed before the message is compared, so that a failed comparison does not leave the
    // blocking file behind for the next test.
    QVERIFY(QFile::remove(folder));
    QCOMPARE(shown, QStringLiteral("en:strUserFileFail"));

    // With its folder back the plug-in writes the file again, and the same login succeeds.
    edit(dialog, "lEdit_passwd")->setText(kServicePassword);
    click(dialog, "btn_submit");
    // The folder was deleted with everything in it, so this login also needs the plug-in to create
    // the folder and the delivered accounts anew.
    QCOMPARE(info(dialog), QStringLiteral("en:strLoginSuccess"));
}

// The reset code is the service account's password and counts the same way: the fifth wrong
// one starts a wait, after which the right code still resets.
void TstLoginUI::wrongResetCodesWait()
{
    useRealPlugin();
    m_plugin->getAllUser();
    LoginUI dialog(m_main);
    QString notice;
    QStringList shown;
    const int result = runDialog(dialog, [&] {
        dialog.setForgetPwdMode();
        // Four refusals show the plain error and the fifth already shows the wait, so the list
        // holds the error four times and then the wait. The submit after the loop adds the wait
        // once more, although its code is right.
        for (int i = 0; i < 5; ++i) {
            edit(dialog, "lEdit_passwd")->setText(kServicePassword);
            click(dialog, "btn_submit");
            shown << info(dialog);
        }
        edit(dialog, "lEdit_passwd")->setText(kEngineerCode);
        click(dialog, "btn_submit");   // not checked: still waiting
        shown << info(dialog);
        // The timeout leaves room for the wait of one second. If the line does not clear, only the
        // lambda is left, and the dialog's time limit then ends the run with 99.
        QTRY_COMPARE_WITH_TIMEOUT(info(dialog), QString(), 3000);
        answerNextBox(true, &notice);
        // The code is not typed again, so this also needs the submit during the wait to have left
        // the field as it was.
        click(dialog, "btn_submit");
    });

    const QString wrong = QStringLiteral("en:strErr_pwd");
    const QString wait = QStringLiteral("en:strLoginWait 1 en:4057");
    QCOMPARE(shown, (QStringList{wrong, wrong, wrong, wrong, wait, wait}));
    QCOMPARE(result, 0);
    QCOMPARE(notice, QStringLiteral("en:strResetSuccess!"));
}

// The test class is defined in this source file and not in a header, so the generated meta-object
// code has to be included below it.
QTEST_MAIN(TstLoginUI)
#include "tst_loginui.moc"
