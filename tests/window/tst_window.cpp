/*
 * Drives one real main window through its members and checks what its buttons, menus, events and
 * logins lead to. The window is built once and lives for the whole run; before each test init()
 * puts back its own communicator, takes the language away and logs out, so a test that needs a
 * fake installs it first. Tests then click a button, emit a signal or post an event and compare
 * the window's state, the fakes' records or the beep count. A click that opens a modal box returns
 * only after the box has closed, so whatever answers the box has to be set up before the click.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include "Buzzer.h"
#include "CustomEventType.h"
#include "appstyle.h"
#include "boxanswer.h"
#include "fakecommunicate.h"
#include "fakelanguage.h"
#include "formmain.h"
#include "pagesysoverview.h"
#include "loginui.h"
#include "wgtcmd.h"
#include "wgtleftmenubar.h"
#include "wgtmsgbox_h.h"
#include "wgtserialport.h"
#include "wgttitlebarext.h"

namespace {

// Handed to the message box class before any box opens. The rows in which nobody answers rely on
// the box closing by itself, as an open box would hold up the click for good.
const int kSelfCloseMs = 300;

// Looks at direct children only, so a stacked widget of the same name deeper inside a page is not
// taken by mistake. The set must have such a child, as the callers use the pointer at once.
QStackedWidget *pagesOf(QWidget *set)
{
    return set->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"), Qt::FindDirectChildrenOnly);
}

// Reads each page's run-time class from its meta-object, in index order, so one list comparison
// checks both which pages exist and where they stand.
QStringList pageClasses(QWidget *set)
{
    QStringList classes;
    QStackedWidget *pages = pagesOf(set);
    for (int i = 0; i < pages->count(); ++i)
        classes.append(QString::fromLatin1(pages->widget(i)->metaObject()->className()));
    return classes;
}

// Tells the tile from the pages' other buttons by its dynamic property GID; property() gives an
// invalid QVariant on a button that lacks it. The result is null when no page of the set has such
// a button.
QPushButton *tileOf(QWidget *set)
{
    const auto buttons = pagesOf(set)->findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (b->property("GID").isValid())
            return b;
    }
    return nullptr;
}

} // namespace

// The window as it comes up with no plug-in at all (this test's folder holds none).
class TstWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this before every test function and again before each data row, so a row does
    // not see the login or the recorded writes of the row before it.
    void init();

    void comesUpWithoutPlugins();
    void pageSetsInOrder();
    void menuEntryShowsItsPage();
    // Qt Test pairs a function with its _data by name: the _data slot fills the table and the test
    // then runs once per row. Rename them together.
    void modelSelectsPageSet_data();
    void modelSelectsPageSet();
    void logoutShowsEveryOverview();
    void dragMovesAndShowCentres();
    void devImages_data();
    void devImages();

    void muteButtonTogglesAndWrites();
    void deviceMuteStateOnlyShown_data();
    void deviceMuteStateOnlyShown();
    void languageFlags();
    void welcomeFollowsLoginAndLanguage();
    void logoutAsksFirst_data();
    void logoutAsksFirst();
    void loginButtonOpensTheDialog();
    void aboutBoxShowsTheVersion();

    void faultClearTile_data();
    void faultClearTile();
    void tileFreshFrameIdEveryPress();
    void tileRelabelsOnLanguageEvent();

private:
    void login(int auth);
    void loggedOut();

    // Made in initTestCase() and deleted in cleanupTestCase(); it has no parent that would delete
    // it.
    FormMain *m_main = nullptr;
    // init() does not reset this fake, so a test that changes its prefix sets it back to "en:" at
    // the end.
    FakeLanguage m_language;
    FakeCommunicate m_communicate;
    // The communicator the window made for itself, kept so that init() can put it back after a
    // test has installed the fake.
    CommunicateInterface *m_ownCommunicate = nullptr;
};

void TstWindow::initTestCase()
{
    applyAppStyle();   // the look the program has
    WgtMsgBox_H::setSelfCloseInterval(kSelfCloseMs);
    m_main = new FormMain;
    // Has to be read before the first init(), which already writes this pointer back into the
    // window.
    m_ownCommunicate = m_main->m_communicate;
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

void TstWindow::cleanupTestCase()
{
    delete m_main;
}

void TstWindow::init()
{
    // Both pointers are reset before loggedOut(), so the logout runs against the window's own
    // communicator and not the fake of the test before.
    m_main->m_language = nullptr;
    m_main->m_communicate = m_ownCommunicate;
    // A fresh fake empties the recorded reads and writes, which the tests count from zero. The
    // object keeps its address, so a pointer to it stays good.
    m_communicate = FakeCommunicate();
    loggedOut();
}

// Hands the user straight to the window, without the dialog. The nick carries markup on purpose:
// welcomeFollowsLoginAndLanguage() checks that it shows up as typed. Events the login queues are
// delivered before the call returns.
void TstWindow::login(int auth)
{
    UserInfo user;
    user.usr = QStringLiteral("service");
    user.nick = QStringLiteral("Service <b>Engineer</b>");
    user.auth = auth;
    m_main->loginsucceed(user);
    QCoreApplication::processEvents();
}

void TstWindow::loggedOut()
{
    // logout() is static, so it is called without the window; the tests see its effect in
    // m_main->m_user, whose auth goes to -1.
    FormMain::logout();
    QCoreApplication::processEvents();
}

void TstWindow::comesUpWithoutPlugins()
{
    QVERIFY(!m_main->m_loginManage);
    QVERIFY(!m_main->m_language);
    QVERIFY(!m_main->m_protocol);
    QVERIFY(!m_main->m_database);
    QVERIFY(m_main->m_communicate);
    QVERIFY(m_main->isVisible());
    // Equal minimum and maximum fix the window at 1200 by 800; both bars below are as wide as
    // that.
    QCOMPARE(m_main->minimumSize(), QSize(1200, 800));
    QCOMPARE(m_main->maximumSize(), QSize(1200, 800));
    QVERIFY(m_main->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(m_main->m_titleBarExt->size(), QSize(1200, 70));
    QCOMPARE(m_main->m_serialPort->size(), QSize(1200, 100));
    QVERIFY(!m_main->m_timer->isActive());
    QVERIFY(!m_main->m_serialPort->isConnected());
    // With no device file yet the list shows the rate a connect writes.
    QCOMPARE(m_main->m_serialPort->findChild<QComboBox *>(QStringLiteral("comboxBaud"))->currentText(),
             QStringLiteral("9600"));

    // Every word is empty, nothing crashed on the way.
    QCOMPARE(m_main->m_serialPort->findChild<QPushButton *>(QStringLiteral("btnSumit"))->text(), QString());
    // Nobody is logged in yet, so there is no name to greet either.
    QCOMPARE(m_main->m_titleBarExt->welcomeText(), QString());
    // The pages were built without words: the summary keeps its form's placeholder titles.
    const QLabel *title = m_main->pageSet(2)->findChild<QLabel *>(QStringLiteral("lblTitleA"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("A"));
    // The way to log in is offered from the start.
    QVERIFY(m_main->m_titleBarExt->findChild<QPushButton *>(QStringLiteral("btnLogin"))->isVisible());
}

void TstWindow::pageSetsInOrder()
{
    // Set 0 has two pages more than the others, upsMod at index 2 and pageUpsScope at 6. This
    // shifts the pages after it: pageOperate is page 5 in set 0 but page 4 in sets 1 to 4. Indexes
    // used elsewhere in these tests depend on this order.
    const QStringList set0{"PageSysOverview", "PageExtend", "upsMod", "PageAlarm",
                           "PageSystemSettings", "pageOperate", "pageUpsScope"};
    const QStringList others{"PageSysOverview", "PageExtend", "PageAlarm", "PageSystemSettings", "pageOperate"};
    QCOMPARE(m_main->m_stack->count(), 5);
    for (int set = 0; set < 5; ++set) {
        QWidget *container = m_main->pageSet(set);
        QCOMPARE(pageClasses(container), set == 0 ? set0 : others);
        QCOMPARE(pagesOf(container)->currentIndex(), 0);
        QVERIFY(container->findChild<wgtLeftMenuBar *>());
    }
    QCOMPARE(m_main->m_stack->currentIndex(), 2);
}

// Moving the menu alone must move the page stack: entry n shows page n. The way back to 0 leaves
// the set as it was found.
void TstWindow::menuEntryShowsItsPage()
{
    QWidget *set = m_main->pageSet(2);
    auto *menu = set->findChild<wgtLeftMenuBar *>();
    menu->setCurrentIndex(3);
    QCOMPARE(pagesOf(set)->currentIndex(), 3);
    menu->setCurrentIndex(0);
    QCOMPARE(pagesOf(set)->currentIndex(), 0);
}

void TstWindow::modelSelectsPageSet_data()
{
    QTest::addColumn<int>("proto");
    QTest::addColumn<int>("shown");
    QTest::newRow("second model") << 3 << 3;
    QTest::newRow("first model") << 2 << 2;
    QTest::newRow("set 0 exists too") << 0 << 0;
    // The sets are numbered 0 to 4, so 5 is the first number without one. It and -1 must leave set
    // 2 on show.
    QTest::newRow("past the last set") << 5 << 2;
    QTest::newRow("negative") << -1 << 2;
}

void TstWindow::modelSelectsPageSet()
{
    QFETCH(int, proto);
    QFETCH(int, shown);
    // A known start, so that the rows expecting 3 and 0 prove a real change.
    m_main->showPageSet(2);
    // Emitting the port widget's signal by hand stands for a device being recognised, with no port
    // open.
    emit m_main->m_serialPort->sigCurProtoChange(proto);
    QCOMPARE(m_main->m_stack->currentIndex(), shown);
    // init() does not touch the set on show, so it is put back here.
    m_main->showPageSet(2);
}

void TstWindow::logoutShowsEveryOverview()
{
    login(0);
    QWidget *set3 = m_main->pageSet(3);
    set3->findChild<wgtLeftMenuBar *>()->setCurrentIndex(4);   // the operation page
    QCOMPARE(pagesOf(set3)->currentIndex(), 4);
    QWidget *set0 = m_main->pageSet(0);
    // Page 6 exists in set 0 only; it is the last one there.
    set0->findChild<wgtLeftMenuBar *>()->setCurrentIndex(6);
    QCOMPARE(pagesOf(set0)->currentIndex(), 6);

    // Taken after the menus were moved, so only the logout is measured: it sends five sets back to
    // page 0 without a beep.
    const int beeps = Buzzer::instance()->beepCount();
    loggedOut();
    for (int set = 0; set < 5; ++set)
        QCOMPARE(pagesOf(m_main->pageSet(set))->currentIndex(), 0);
    QCOMPARE(Buzzer::instance()->beepCount(), beeps);
}

void TstWindow::dragMovesAndShowCentres()
{
    // Sends the event to the window itself, so no child under the pointer can take it first. The
    // local position is worked out anew on each call because the window moves in between.
    auto mouse = [this](QEvent::Type type, const QPoint &global, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, m_main->mapFromGlobal(global), global, button, held, Qt::NoModifier);
        QApplication::sendEvent(m_main, &e);
    };
    const QPoint start = m_main->pos();
    // The middle of the 1200 by 800 window.
    const QPoint grip = start + QPoint(600, 400);

    // A drag with the right button must leave the window where it is.
    mouse(QEvent::MouseButtonPress, grip, Qt::RightButton, Qt::RightButton);
    mouse(QEvent::MouseMove, grip + QPoint(30, 20), Qt::NoButton, Qt::RightButton);
    QCOMPARE(m_main->pos(), start);
    mouse(QEvent::MouseButtonRelease, grip + QPoint(30, 20), Qt::RightButton, Qt::NoButton);

    // With the left button the window follows the pointer by the same distance, here 30 to the
    // right and 20 down.
    mouse(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, grip + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(m_main->pos(), start + QPoint(30, 20));
    mouse(QEvent::MouseButtonRelease, grip + QPoint(30, 20), Qt::LeftButton, Qt::NoButton);
    // The move still reports the left button as held. The window must go by the release it has
    // seen and not by the held buttons alone.
    mouse(QEvent::MouseMove, grip + QPoint(90, 90), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(m_main->pos(), start + QPoint(30, 20));   // the release ended the drag

    // Showing the window again centres it and so undoes the move above. The centre is that of the
    // whole primary screen, task bars included.
    m_main->hide();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    QCOMPARE(m_main->frameGeometry().center(), QGuiApplication::primaryScreen()->geometry().center());
}

void TstWindow::devImages_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("image");
    QTest::newRow("0") << 0 << ":/image/dev_modular.png";
    QTest::newRow("1") << 1 << ":/image/dev_rack.png";
    QTest::newRow("2") << 2 << ":/image/dev_tower.png";
    QTest::newRow("4") << 4 << ":/image/dev_tower.png";
    // A number with no picture of its own, above or below the table, gets the same picture as
    // model 0.
    QTest::newRow("5") << 5 << ":/image/dev_modular.png";
    QTest::newRow("-1") << -1 << ":/image/dev_modular.png";
}

void TstWindow::devImages()
{
    QFETCH(int, model);
    QFETCH(QString, image);
    QCOMPARE(getDevImage(model), image);
    // Comparing paths alone would miss a picture that was not built into the resources.
    QVERIFY(!QPixmap(image).isNull());
}

void TstWindow::muteButtonTogglesAndWrites()
{
    m_main->m_communicate = &m_communicate;
    auto *mute = m_main->m_titleBarExt->findChild<QPushButton *>(QStringLiteral("btnMute"));
    // The counter runs on through the whole program, so only differences from this value mean
    // anything.
    const int beeps = Buzzer::instance()->beepCount();

    // The first click silences and writes 1, the second turns the sound on and writes 0, which
    // also leaves the button as it was found.
    mute->click();
    QCOMPARE(Buzzer::instance()->beepCount(), beeps + 1);
    QCOMPARE(m_main->m_titleBarExt->voiceIcon(), QStringLiteral(":/image/escVoice"));
    mute->click();
    QCOMPARE(m_main->m_titleBarExt->voiceIcon(), QStringLiteral(":/image/voice"));

    QCOMPARE(m_communicate.writes.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const RequestRecord &w = m_communicate.writes.at(i);
        QCOMPARE(w.devType, 2);
        QCOMPARE(w.devId, 0);
        QCOMPARE(w.readBit, 2);
        QCOMPARE(w.vIdList, QStringLiteral("20011"));
        QCOMPARE(w.value, i == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Both writes name the same variable, so the frame id is what tells the two requests apart.
    QVERIFY(m_communicate.writes.at(0).frameId != m_communicate.writes.at(1).frameId);
}

void TstWindow::deviceMuteStateOnlyShown_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("icon");
    QTest::newRow("silenced") << "1" << true << ":/image/escVoice";
    QTest::newRow("sound on") << "0" << true << ":/image/voice";
    QTest::newRow("not a number reads as on") << "x" << true << ":/image/voice";
    // The fake holds "1" here but does not answer; an icon that changed anyway would show that the
    // failed read was used.
    QTest::newRow("no reply keeps the icon") << "1" << false << ":/image/voice";
}

void TstWindow::deviceMuteStateOnlyShown()
{
    QFETCH(QString, reply);
    QFETCH(bool, answered);
    QFETCH(QString, icon);
    m_main->m_communicate = &m_communicate;
    // init() leaves the icon alone, so each row starts from a known one.
    m_main->m_titleBarExt->setVoiceIcon(QStringLiteral(":/image/voice"));
    m_communicate.setReadValue(reply);
    m_communicate.answerReads = answered;

    // Calls the slot by name, at once and in this thread. invokeMethod returns false if no such
    // slot exists, so a rename is noticed here.
    QVERIFY(QMetaObject::invokeMethod(m_main->m_titleBarExt, "requestData"));
    QCOMPARE(m_communicate.reads.size(), 1);
    QCOMPARE(m_communicate.reads.first().vIdList, QStringLiteral("20011"));
    QCOMPARE(m_communicate.reads.first().readBit, 2);
    QCOMPARE(m_main->m_titleBarExt->voiceIcon(), icon);
    // Showing the state read from the device must not send it back as a write.
    QVERIFY(m_communicate.writes.isEmpty());

    // A repeated state keeps the icon the button has; nothing is built anew.
    auto *mute = m_main->m_titleBarExt->findChild<QPushButton *>(QStringLiteral("btnMute"));
    QVERIFY(mute);
    // A newly built QIcon gets a new key, even from the same picture, so an equal key proves that
    // the button's icon was not replaced.
    const qint64 shownIcon = mute->icon().cacheKey();
    QVERIFY(QMetaObject::invokeMethod(m_main->m_titleBarExt, "requestData"));
    QCOMPARE(mute->icon().cacheKey(), shownIcon);
    QCOMPARE(m_main->m_titleBarExt->voiceIcon(), icon);
}

void TstWindow::languageFlags()
{
    m_main->m_language = &m_language;
    auto *russian = m_main->m_titleBarExt->findChild<QLabel *>(QStringLiteral("lblCn"));
    auto *english = m_main->m_titleBarExt->findChild<QLabel *>(QStringLiteral("lblEn"));

    // The press alone must change nothing; the language switches on release.
    QTest::mousePress(russian, Qt::LeftButton);
    QCOMPARE(m_language.prefix, QStringLiteral("en:"));
    QTest::mouseRelease(russian, Qt::LeftButton);
    QCOMPARE(m_language.prefix, QStringLiteral("lang2:"));
    QTest::mouseRelease(english, Qt::LeftButton);
    QCOMPARE(m_language.prefix, QStringLiteral("lang1:"));
    m_language.prefix = QStringLiteral("en:");
}

void TstWindow::welcomeFollowsLoginAndLanguage()
{
    m_main->m_language = &m_language;
    login(2);
    // U+FF01 is the full-width exclamation mark. The greeting is the nick, a comma and a blank,
    // the translated word and this mark.
    const QString welcome = QStringLiteral("Service <b>Engineer</b>, en:strWelCome") + QChar(0xFF01);
    QCOMPARE(m_main->m_titleBarExt->welcomeText(), welcome);
    // An account's name is shown as it is, never as markup.
    QCOMPARE(m_main->m_titleBarExt->findChild<QLabel *>(QStringLiteral("lblMsg"))->textFormat(), Qt::PlainText);

    m_language.prefix = QStringLiteral("ru:");
    // postEvent() takes ownership of the event, which therefore has to come from new. It is
    // delivered by the processEvents() below.
    QCoreApplication::postEvent(m_main, new QEvent(QEvent::Type(eEventLanguage)));
    QCoreApplication::processEvents();
    QCOMPARE(m_main->m_titleBarExt->welcomeText(),
             QStringLiteral("Service <b>Engineer</b>, ru:strWelCome") + QChar(0xFF01));

    loggedOut();
    QCOMPARE(m_main->m_titleBarExt->welcomeText(), QString());
    QCOMPARE(m_main->m_user.auth, -1);
    // After a logout a language change must not bring the greeting back.
    QCoreApplication::postEvent(m_main, new QEvent(QEvent::Type(eEventLanguage)));
    QCoreApplication::processEvents();
    QCOMPARE(m_main->m_titleBarExt->welcomeText(), QString());
    m_language.prefix = QStringLiteral("en:");
}

void TstWindow::logoutAsksFirst_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("authAfter");
    QTest::newRow("OK logs out") << "btnOk" << -1;
    QTest::newRow("Cancel stays") << "btnCancel" << 3;
    QTest::newRow("no answer stays") << "" << 3;
}

void TstWindow::logoutAsksFirst()
{
    QFETCH(QString, press);
    QFETCH(int, authAfter);
    m_main->m_language = &m_language;
    login(3);
    // Has to exist before the click, which does not return until the box is gone.
    BoxAnswer answer(m_main, press);
    // The same button serves both ways: with a user logged in it asks about logging out, otherwise
    // it opens the login dialog.
    m_main->m_titleBarExt->findChild<QPushButton *>(QStringLiteral("btnLogin"))->click();
    QCOMPARE(answer.texts, QStringList{QStringLiteral("en:strQuitLogout")});
    QCOMPARE(m_main->m_user.auth, authAfter);
}

void TstWindow::loginButtonOpensTheDialog()
{
    int dialogs = 0;
    // The click below stays in the dialog's event loop, so a timer has to do the work from inside.
    // Ticks before the dialog is visible do nothing, and after done() the click returns.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = m_main->findChild<LoginUI *>();
        if (!dialog || !dialog->isVisible())
            return;
        ++dialogs;
        UserInfo user;
        user.nick = QStringLiteral("Admin");
        user.auth = 1;
        // Stands for a successful login without an account or a password. done(0) then closes the
        // dialog as rejected, so the login must take effect through the signal and not through the
        // dialog's result.
        emit dialog->sendLoginSuccess(user);
        dialog->done(0);
    });
    poll.start(20);
    m_main->m_titleBarExt->findChild<QPushButton *>(QStringLiteral("btnLogin"))->click();
    QCOMPARE(dialogs, 1);
    QCOMPARE(m_main->m_user.auth, 1);
    QVERIFY(!m_main->findChild<LoginUI *>());   // destroyed after its run
}

void TstWindow::aboutBoxShowsTheVersion()
{
    QString text;
    // Fires while the box is open and blocks the click below; accept() lets that click return.
    QTimer::singleShot(50, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        text = box->text();
        box->accept();
    });
    const int beeps = Buzzer::instance()->beepCount();
    m_main->m_titleBarExt->findChild<QPushButton *>(QStringLiteral("btnHelp"))->click();
    QCOMPARE(text, QStringLiteral("Orvane version 2.0.0.3"));
    QCOMPARE(Buzzer::instance()->beepCount(), beeps);
}

void TstWindow::faultClearTile_data()
{
    QTest::addColumn<int>("auth");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("writes");
    QTest::newRow("logged in, confirmed") << 0 << "btnOk" << 1 << 1;
    QTest::newRow("logged in, cancelled") << 4 << "btnCancel" << 1 << 0;
    QTest::newRow("logged in, no answer") << 2 << "" << 1 << 0;
    // With no user logged in the press must neither ask nor write.
    QTest::newRow("logged out") << -1 << "btnOk" << 0 << 0;
}

void TstWindow::faultClearTile()
{
    QFETCH(int, auth);
    QFETCH(QString, press);
    QFETCH(int, boxes);
    QFETCH(int, writes);
    m_main->m_language = &m_language;
    m_main->m_communicate = &m_communicate;
    if (auth >= 0)
        login(auth);

    for (int set = 0; set < 5; ++set) {
        // Each set's tile is counted on its own. click() also works on the sets that are not on
        // show.
        m_communicate.writes.clear();
        BoxAnswer answer(m_main, press);
        QPushButton *tile = tileOf(m_main->pageSet(set));
        QVERIFY(tile);
        const int beeps = Buzzer::instance()->beepCount();
        tile->click();
        if (boxes == 0)
            QTest::qWait(60);   // a box that should not open gets the chance to show up
        QCOMPARE(answer.texts.size(), boxes);
        // first() may only be called on a list that has an entry.
        if (boxes)
            QCOMPARE(answer.texts.first(), QStringLiteral("en:strConfirmOp"));
        QCOMPARE(Buzzer::instance()->beepCount(), beeps);
        QCOMPARE(m_communicate.writes.size(), writes);
        if (writes) {
            const RequestRecord &w = m_communicate.writes.first();
            QCOMPARE(w.type, 2);
            QCOMPARE(w.devType, 2);
            QCOMPARE(w.devId, 0);
            QCOMPARE(w.readBit, 2);
            QCOMPARE(w.vIdList, QStringLiteral("20003"));
            QCOMPARE(w.value, QStringLiteral("255"));
        }
    }
}

void TstWindow::tileFreshFrameIdEveryPress()
{
    m_main->m_communicate = &m_communicate;
    login(1);
    // One helper answers both boxes. No language is set here, so the confirmation must also work
    // without words.
    BoxAnswer answer(m_main, QStringLiteral("btnOk"));
    QPushButton *tile = tileOf(m_main->pageSet(2));
    tile->click();
    tile->click();
    QCOMPARE(m_communicate.writes.size(), 2);
    QVERIFY(m_communicate.writes.at(0).frameId != m_communicate.writes.at(1).frameId);
}

void TstWindow::tileRelabelsOnLanguageEvent()
{
    m_main->m_language = &m_language;
    QWidget *set = m_main->pageSet(3);
    QLabel *label = nullptr;
    // Page 4 of set 3 is the operation page. The label is found by its size of 180 by 50, so a
    // change of the tile's layout has to be followed here.
    const auto labels = pagesOf(set)->widget(4)->findChildren<QLabel *>();
    for (QLabel *l : labels) {
        if (l->size() == QSize(180, 50))
            label = l;
    }
    QVERIFY(label);
    QCOMPARE(label->text(), QString());   // built without words
    m_language.prefix = QStringLiteral("ru:");
    // Posted to the tile itself, so this checks its own handling of the event and not whether the
    // window passes it on.
    QCoreApplication::postEvent(pagesOf(set)->widget(4)->findChild<wgtCmd *>(),
                                new QEvent(QEvent::Type(eEventLanguage)));
    QCoreApplication::processEvents();
    QCOMPARE(label->text(), QStringLiteral("ru:strUpsFaultClr"));
    QVERIFY(label->wordWrap());
    m_language.prefix = QStringLiteral("en:");
}

// Makes a full QApplication, which widgets need. The moc file is included because the class with
// Q_OBJECT stands in a .cpp file.
QTEST_MAIN(TstWindow)
#include "tst_window.moc"
