#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include "LanguageInterface.h"
#include "appstyle.h"
#include "formmain.h"
#include "loginui.h"
#include "textfit.h"
#include "wgtfunctest.h"
#include "wgtleftmenubar.h"
#include "wgtmsgbox_h.h"
#include "wgttestcmmd.h"
#include "words.h"

namespace {

QStringList inLanguage(int language, const QStringList &entries)
{
    QStringList out;
    for (const QString &entry : entries)
        out.append(QStringLiteral("language %1: %2").arg(language).arg(entry));
    return out;
}

// Lists every clipped text once (the message of a failed check would cut a long list).
QByteArray report(QStringList clipped)
{
    clipped.removeDuplicates();
    for (const QString &entry : qAsConst(clipped))
        qWarning().noquote() << entry;
    return QByteArray::number(clipped.size()) + " texts do not fit, listed above";
}

} // namespace

// The shell's own words fit where they are shown, in the three languages, with the real
// word book: the window in every page set and page, the login dialog in both modes and the
// two command pages.
class TstShellTextFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void window();
    void loginDialog();
    void messageBox();
    void setPageLoggedOut();
    void commandPages();

private:
    FormMain *m_main = nullptr;
};

void TstShellTextFit::initTestCase()
{
    applyAppStyle();   // the look the program has
    m_main = new FormMain;
    QVERIFY2(m_main->m_language, "the word book plug-in did not load");
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

void TstShellTextFit::cleanupTestCase()
{
    delete m_main;
}

void TstShellTextFit::window()
{
    auto *sets = m_main->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    QVERIFY(sets);
    // Logged in, so the operation entry and its page are shown too.
    UserInfo user;
    user.usr = user.nick = QStringLiteral("admin");
    user.auth = 1;
    m_main->loginsucceed(user);
    QCoreApplication::sendPostedEvents();

    QStringList clipped;
    QSet<QString> seen;
    for (int language : {0, 1, 2}) {
        switchLanguage(m_main->m_language, language);
        for (int set = 0; set < sets->count(); ++set) {
            m_main->showPageSet(set);
            QWidget *container = m_main->pageSet(set);
            auto *menu = container->findChild<wgtLeftMenuBar *>();
            auto *pages = container->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
            QVERIFY(menu && pages);
            for (int page = 0; page < pages->count(); ++page) {
                menu->setCurrentIndex(page);
                QCOMPARE(pages->currentIndex(), page);
                // The title bar and the connection bar are the same on every page: named once.
                for (const QString &entry : clippedTexts(m_main)) {
                    if (!seen.contains(entry)) {
                        clipped.append(QStringLiteral("language %1, page set %2, page %3: %4")
                                           .arg(language).arg(set).arg(page).arg(entry));
                    }
                    seen.insert(entry);
                }
            }
            menu->setCurrentIndex(0);
        }
        m_main->showPageSet(0);
        QVERIFY(m_main->grab().save(QStringLiteral(UPS_ARTIFACT_DIR "/shell_words_%1.png").arg(language)));
    }
    switchLanguage(m_main->m_language, 1);
    m_main->showPageSet(2);
    FormMain::logout();
    QCoreApplication::sendPostedEvents();
    QVERIFY2(clipped.isEmpty(), report(clipped).constData());
}

void TstShellTextFit::loginDialog()
{
    // The dialog takes its words once, when it is built: one dialog per language.
    QStringList clipped;
    for (int language : {0, 1, 2}) {
        m_main->m_language->setLanguage(language);
        LoginUI dialog(m_main);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        clipped += inLanguage(language, clippedTexts(&dialog));
        // Each answer the dialog can give in its message line.
        auto *info = dialog.findChild<QLabel *>(QStringLiteral("label_info"));
        QVERIFY(info);
        for (const char *key : {"strLoginSuccess", "strLoginFail", "strUserFileFail", "strUserFileBad", "strErr_pwd"}) {
            info->setText(word(key));
            clipped += inLanguage(language, clippedTexts(&dialog));
        }
        // The longest wait after failed attempts, as the dialog words it.
        info->setText(word("strLoginWait") + QStringLiteral(" 300 ") + word(4057));
        clipped += inLanguage(language, clippedTexts(&dialog));
        QVERIFY(m_main->grab().save(QStringLiteral(UPS_ARTIFACT_DIR "/login_wait_%1.png").arg(language)));
        dialog.setForgetPwdMode();
        clipped += inLanguage(language, clippedTexts(&dialog));
        QVERIFY(m_main->grab().save(QStringLiteral(UPS_ARTIFACT_DIR "/login_code_%1.png").arg(language)));
    }
    m_main->m_language->setLanguage(1);
    QVERIFY2(clipped.isEmpty(), report(clipped).constData());
}

void TstShellTextFit::messageBox()
{
    // The box takes its words when it is built: one box per language.
    QStringList clipped;
    for (int language : {0, 1, 2}) {
        m_main->m_language->setLanguage(language);
        WgtMsgBox_H box(word("strQuitLogout"), eMsgConfirm, m_main);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        clipped += inLanguage(language, clippedTexts(&box));
        // Each button's frame is closed: its bottom edge is drawn like its top edge.
        for (QPushButton *button : box.findChildren<QPushButton *>()) {
            const QImage face = button->grab().toImage();
            const int x = face.width() / 2;
            QCOMPARE(face.pixelColor(x, face.height() - 1), face.pixelColor(x, 0));
            QVERIFY(face.pixelColor(x, face.height() - 1) != face.pixelColor(x, face.height() / 2 - 12));
        }
        QVERIFY(m_main->grab().save(QStringLiteral(UPS_ARTIFACT_DIR "/message_box_%1.png").arg(language)));
    }
    m_main->m_language->setLanguage(1);
    QVERIFY2(clipped.isEmpty(), report(clipped).constData());
}

void TstShellTextFit::setPageLoggedOut()
{
    // Logged out no settings group is open to the user: the bar shows no tab at all.
    FormMain::logout();
    QCoreApplication::sendPostedEvents();
    auto *sets = m_main->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    sets->setCurrentIndex(2);
    QWidget *container = sets->widget(2);
    auto *pages = container->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    container->findChild<wgtLeftMenuBar *>()->setCurrentIndex(3);
    QWidget *page = pages->currentWidget();
    QVERIFY(page->isVisible());
    const LiveTexts shoot = [&](int language) {
        QVERIFY(m_main->grab().save(QStringLiteral(UPS_ARTIFACT_DIR "/settings_logged_out_%1.png").arg(language)));
    };
    const QStringList clipped = clippedTextsInLanguages(page, m_main->m_language, shoot);
    container->findChild<wgtLeftMenuBar *>()->setCurrentIndex(0);
    QVERIFY2(clipped.isEmpty(), report(clipped).constData());
}

void TstShellTextFit::commandPages()
{
    // Both pages shown in the room the operation page gives its command page.
    auto *room = m_main->findChild<QWidget *>(QStringLiteral("wgtCmd"));
    const QSize size = room ? room->size() : QSize(1053, 558);
    QStringList clipped;
    wgtFuncTest battery;
    wgtTestCmmd maintenance(0);
    for (QWidget *page : {static_cast<QWidget *>(&battery), static_cast<QWidget *>(&maintenance)}) {
        page->resize(size);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        for (const QString &entry : clippedTextsInLanguages(page, m_main->m_language))
            clipped.append(QStringLiteral("%1, %2").arg(QString::fromLatin1(page->metaObject()->className()), entry));
        page->hide();
    }
    QVERIFY2(clipped.isEmpty(), report(clipped).constData());
}

QTEST_MAIN(TstShellTextFit)
#include "tst_shelltextfit.moc"
