/*
 * Tests a page that changes the password of the logged-in user: which entries it refuses, what a
 * successful change does to the login and the fields, and what a failed store leaves alone. The
 * page reaches the login plug-in through a counting wrapper in the shared test context, while the
 * tests' own checks call the plug-in directly and stay out of the count. Each case deletes the
 * user file and logs out first, then fills the three fields, presses the button and compares the
 * texts of the message boxes. Afterwards the recorded log is searched for the passwords and their
 * digests.
 */
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "Buzzer.h"
#include "CustomEventType.h"
#include "DataFolders.h"
#include "LanguageInterface.h"
#include "LoginManageInterface.h"
#include "appstyle.h"
#include "boxanswer.h"
#include "customevent.h"
#include "logrecorder.h"
#include "testcontext.h"
#include "textfit.h"
#include "usermodified.h"
#include "wgtmsgbox_h.h"

namespace {

const QString kAccount = QStringLiteral("SE");
const QString kPassword = QStringLiteral("Service-3752");
const QString kChanged = QStringLiteral("Changed 7710");

// Gives the digest as lower-case hex of the UTF-8 bytes, the form cleanup() looks for in the log
// beside the plain text.
QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// The real plug-in behind a counter, so a test sees whether the page asked it anything.
class CountingLogin : public LoginManageInterface
{
public:
    // Set once in initTestCase(). Every override dereferences it unchecked, so it must be set
    // before the page can reach this wrapper.
    LoginManageInterface *real = nullptr;
    // One total for all five methods, so zero means that none of them was called.
    int calls = 0;

    bool checkUser(const QString &usr, const QString &pwd, UserInfo &info) override
    {
        ++calls;
        return real->checkUser(usr, pwd, info);
    }
    bool modifyUser(const UserInfo &info) override
    {
        ++calls;
        return real->modifyUser(info);
    }
    QStringList &getAllUser() override
    {
        ++calls;
        return real->getAllUser();
    }
    bool userFileDamaged() override
    {
        ++calls;
        return real->userFileDamaged();
    }
    bool resetUserFile() override
    {
        ++calls;
        return real->resetUserFile();
    }
};

} // namespace

// The password page against the real login plug-in on this test's own user file.
class TstUserModified : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void refusals_data();
    void refusals();
    void changeLogsOutAndNewPasswordLogsIn();
    void failedStoreKeepsPasswordAndLogin_data();
    void failedStoreKeepsPasswordAndLogin();
    void showingClearsAndLanguageRelabels();
    void wordsFit();

private:
    void logIn(const QString &usr, const QString &password);
    bool accepts(const QString &usr, const QString &password);
    void type(UserModified &page, const QString &old, const QString &fresh, const QString &repeat);
    QStringList press(UserModified &page);
    QLineEdit *edit(UserModified &page, const char *name)
    {
        return page.findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    QString word(const char *key) { return m_language->getWord(QString::fromLatin1(key)); }

    LanguageInterface *m_language = nullptr;
    LoginManageInterface *m_plugin = nullptr;
    CountingLogin m_counting;
    // Built with null for both arguments, as the plug-ins are not loaded yet at that point.
    // initTestCase() puts the language into the context and init() the login wrapper.
    TestContext m_app{nullptr, nullptr};
};

void TstUserModified::initTestCase()
{
    // Comes first so that relative paths used below start from the program's own directory and not
    // from where the test was launched.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    QFile::remove(DataFolders::userFile());
    applyAppStyle();   // the look the program has
    WgtMsgBox_H::setSelfCloseInterval(5000);
    m_language = programPlugin<LanguageInterface>(QStringLiteral("wordbook"));
    m_plugin = programPlugin<LoginManageInterface>(QStringLiteral("loginmanage"));
    // A failed QVERIFY returns at once, so the pointers below are not used when a plug-in is
    // absent, and Qt Test then runs none of the cases.
    QVERIFY(m_language);
    QVERIFY(m_plugin);
    m_language->setLanguage(1);
    m_app.context.language = m_language;
    m_counting.real = m_plugin;
    m_app.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_app.window));
    LogRecorder::start();
}

void TstUserModified::cleanupTestCase()
{
    LogRecorder::stop();
}

void TstUserModified::init()
{
    // Every case starts from the delivered accounts, logged out.
    QFile::remove(DataFolders::userFile());
    // Set again for each case, because failedStoreKeepsPasswordAndLogin() puts null here.
    m_app.context.loginManage = &m_counting;
    m_app.logOut();
    // Runs what is still queued before the log is cleared, so that late messages of the last case
    // are not charged to this one.
    QCoreApplication::processEvents();
    LogRecorder::clear();
}

void TstUserModified::cleanup()
{
    const QString logged = LogRecorder::text();
    for (const QString &secret : {kPassword, kChanged, md5(kPassword), md5(kChanged)})
        QVERIFY2(!logged.contains(secret), "a password or its digest was logged");
}

// Checks through m_plugin and not through the wrapper, so a login does not add to
// m_counting.calls. The QVERIFY returns from this helper alone: after a failed check the caller
// goes on without the new login, with the test already marked as failed.
void TstUserModified::logIn(const QString &usr, const QString &password)
{
    UserInfo record;
    QVERIFY(m_plugin->checkUser(usr, password, record));
    m_app.logIn(record);
    QCoreApplication::processEvents();
}

// Asks the plug-in directly. The record it fills is dropped, so neither the login in the context
// nor the count changes.
bool TstUserModified::accepts(const QString &usr, const QString &password)
{
    UserInfo record;
    return m_plugin->checkUser(usr, password, record);
}

void TstUserModified::type(UserModified &page, const QString &old, const QString &fresh, const QString &repeat)
{
    edit(page, "lblOriPasswordVal")->setText(old);
    edit(page, "lblNewPassWordVal")->setText(fresh);
    edit(page, "lblRePassWordVal")->setText(repeat);
}

// The BoxAnswer must exist before the click, since its texts are read as soon as click() returns:
// the box opens and is answered inside that call. Comparing the result with a list of one text
// also proves that no second box came up.
QStringList TstUserModified::press(UserModified &page)
{
    BoxAnswer answer(&m_app.window, QStringLiteral("btnOk"));
    page.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    return answer.texts;
}

void TstUserModified::refusals_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<int>("groupLevel");
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("key");

    QTest::newRow("wrong old") << true << 0 << "Service-375" << "Changed-1" << "Changed-1" << "strOGPwdFalse";
    // Both typed values come down to the current password once the outer spaces are dropped, so
    // the expected text is the one for an unchanged password.
    QTest::newRow("same as old after simplifying") << true << 0 << kPassword << "  Service-3752 " << " Service-3752"
                                                   << "strPwdSame";
    QTest::newRow("repetition differs") << true << 0 << kPassword << "Changed-1" << "Changed-2" << "strPwdAgnDif";
    // A space, a tab and a space simplify to nothing. The repetition is empty as well, so a
    // difference between the two cannot be the cause of the refusal.
    QTest::newRow("empty new") << true << 0 << kPassword << " \t " << "" << "strPwdEmpty";
    // The old password is right here, so the refusal comes from the missing login, yet the text
    // shown is the one for a wrong old password.
    QTest::newRow("logged out") << false << 0 << kPassword << "Changed-1" << "Changed-1" << "strOGPwdFalse";
    QTest::newRow("logged out, empty old") << false << 0 << "" << "Changed-1" << "Changed-1" << "strOGPwdFalse";
    // The group asks for level 3 while this account has level 2, the value
    // failedStoreKeepsPasswordAndLogin() compares with.
    QTest::newRow("below the group's level") << true << 3 << kPassword << "Changed-1" << "Changed-1"
                                             << "strOGPwdFalse";
}

void TstUserModified::refusals()
{
    QFETCH(bool, loggedIn);
    QFETCH(int, groupLevel);
    QFETCH(QString, old);
    QFETCH(QString, fresh);
    QFETCH(QString, repeat);
    QFETCH(QString, key);
    if (loggedIn)
        logIn(kAccount, kPassword);
    // Taken before the press, so one comparison serves the logged-in and the logged-out rows.
    const int level = m_app.context.user.auth;

    UserModified page;
    page.setWriteLevel(groupLevel);
    page.show();
    type(page, old, fresh, repeat);
    // Reset after the login and the showing, so that only calls made by the press are counted.
    m_counting.calls = 0;
    const int beeps = Buzzer::instance()->beepCount();
    QCOMPARE(press(page), QStringList{word(key.toLatin1())});

    QCOMPARE(Buzzer::instance()->beepCount(), beeps + 1);
    // Holds for the wrong old password too: the page has to judge it without asking the plug-in.
    QCOMPARE(m_counting.calls, 0);
    QCOMPARE(m_app.context.user.auth, level);
    QCOMPARE(edit(page, "lblNewPassWordVal")->text(), fresh);   // a refusal leaves the edits
    QVERIFY(accepts(kAccount, kPassword));
    QVERIFY(!accepts(kAccount, QStringLiteral("Changed-1")));
}

void TstUserModified::changeLogsOutAndNewPasswordLogsIn()
{
    logIn(kAccount, kPassword);
    UserModified page;
    page.show();
    // The user is taken at the press: a login after the showing counts.
    QCOMPARE(page.isVisible(), true);
    logIn(QStringLiteral("FE"), QStringLiteral("Factory-6193"));
    logIn(kAccount, kPassword);

    // Blanks are simplified before use: the space after the old password goes, and the space, tab
    // and space inside the new one become a single space, which makes it equal to the repetition.
    type(page, kPassword + QStringLiteral(" "), QStringLiteral("  Changed \t 7710 "), kChanged);
    QCOMPARE(press(page), QStringList{word("strChgSucReLogin")});

    // -1 is the level while nobody is logged in.
    QCOMPARE(m_app.context.user.auth, -1);
    QVERIFY(m_app.context.user.usr.isEmpty());
    for (const char *name : {"lblOriPasswordVal", "lblNewPassWordVal", "lblRePassWordVal"})
        QVERIFY(edit(page, name)->text().isEmpty());
    QVERIFY(accepts(kAccount, kChanged));
    QVERIFY(!accepts(kAccount, kPassword));
    // The store must replace one account's record and leave the others as they were.
    QVERIFY(accepts(QStringLiteral("FE"), QStringLiteral("Factory-6193")));

    // Logged out now: the next attempt is refused at once.
    type(page, kChanged, QStringLiteral("Other-1"), QStringLiteral("Other-1"));
    QCOMPARE(press(page), QStringList{word("strOGPwdFalse")});
    QVERIFY(accepts(kAccount, kChanged));
}

void TstUserModified::failedStoreKeepsPasswordAndLogin_data()
{
    QTest::addColumn<bool>("plugin");
    QTest::addColumn<bool>("accountGone");

    QTest::newRow("account no longer in the file") << true << true;
    QTest::newRow("no login plug-in") << false << false;
}

void TstUserModified::failedStoreKeepsPasswordAndLogin()
{
    QFETCH(bool, plugin);
    QFETCH(bool, accountGone);
    logIn(kAccount, kPassword);
    // Renames only the login held in the context. The account itself stays in the user file, so
    // the store finds no matching record while the old password must go on working.
    if (accountGone)
        m_app.context.user.usr = QStringLiteral("ghost");
    // Only the context loses the plug-in. accepts() still reaches it through m_plugin.
    if (!plugin)
        m_app.context.loginManage = nullptr;

    UserModified page;
    page.show();
    type(page, kPassword, kChanged, kChanged);
    QCOMPARE(press(page), QStringList{word("strPwdChgFail")});

    QCOMPARE(m_app.context.user.auth, 2);
    QCOMPARE(edit(page, "lblNewPassWordVal")->text(), kChanged);
    QVERIFY(accepts(kAccount, kPassword));
    QVERIFY(!accepts(kAccount, kChanged));
}

void TstUserModified::showingClearsAndLanguageRelabels()
{
    UserModified page;
    page.show();
    for (const char *name : {"lblOriPasswordVal", "lblNewPassWordVal", "lblRePassWordVal"})
        QCOMPARE(edit(page, name)->echoMode(), QLineEdit::Password);
    type(page, "a", "b", "c");
    // Hiding and showing again must leave the fields empty; the check does not tell which of the
    // two clears them.
    page.hide();
    page.show();
    for (const char *name : {"lblOriPasswordVal", "lblNewPassWordVal", "lblRePassWordVal"})
        QVERIFY(edit(page, name)->text().isEmpty());

    auto *label = page.findChild<QLabel *>(QStringLiteral("lblOriPassword"));
    auto *button = page.findChild<QPushButton *>(QStringLiteral("btnOk"));
    QCOMPARE(label->text(), word("strOGPwd") + ':');
    QCOMPARE(button->text(), word("strEdit"));
    m_language->setLanguage(0);
    // The texts are compared right after this call with no event loop in between, so the page must
    // have relabelled itself by the time it returns.
    sendCustomEvent(&page, eEventLanguage);
    QCOMPARE(label->text(), word("strOGPwd") + ':');
    QCOMPARE(button->text(), word("strEdit"));
    // The other cases compare with words of language 1, so it is put back here.
    m_language->setLanguage(1);
}

void TstUserModified::wordsFit()
{
    // As large as the settings page's stack shows it.
    UserModified page;
    page.resize(1053, 558);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QStringList clipped = clippedTextsInLanguages(&page, m_language);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
}

QTEST_MAIN(TstUserModified)
#include "tst_usermodified.moc"
