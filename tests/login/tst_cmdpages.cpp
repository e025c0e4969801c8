/*
 * Checks the battery and maintenance command pages against a real main window whose communication
 * and language objects are replaced by fakes. A test sets the login level, presses a tile, answers
 * the confirmation box and then reads the recorded requests. The fakes and the main window live
 * for the whole run, so init resets the fakes and the level before each test and data row. Login
 * and language changes reach an open page through posted events, which the tests deliver
 * themselves before they look.
 */
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "CommunicateInterface.h"
#include "CustomEventType.h"
#include "datarecv.h"
#include "fakecommunicate.h"
#include "fakelanguage.h"
#include "formmain.h"
#include "namedchild.h"
#include "wgtfunctest.h"
#include "wgtmsgbox_h.h"
#include "wgttestcmmd.h"

namespace {

// Presses a tile and answers its confirmation; beforeAnswer runs while the box is open.
void press(QAbstractButton *button, bool ok, const std::function<void()> &beforeAnswer = {})
{
    // Queued before the click, because click() returns only once the box is answered: the timer
    // fires inside the box's own event loop. Without an open box the callback clicks nothing.
    QTimer::singleShot(0, [ok, beforeAnswer] {
        for (WgtMsgBox_H *box : FormMain::instance()->findChildren<WgtMsgBox_H *>()) {
            // Boxes answered earlier may still be children of the main window, so only a visible
            // one counts.
            if (!box->isVisible())
                continue;
            // Runs after the tile has opened its box and before the answer, which lets a test
            // change the login level in between.
            if (beforeAnswer)
                beforeAnswer();
            child<QPushButton>(box, ok ? "btnOk" : "btnCancel")->click();
            return;
        }
    });
    button->click();
}

// These tiles and their labels are hidden below level 3, while those in kOpen show at any level.
// btn5 is in neither list, since it depends on the page index.
const QStringList kRestricted = {"btn6", "btn7", "btn2", "btnHistClear", "btnFanRunTimeClear",
                                 "btnWaveClear", "btnRestorData", "btnAllHisDataClear"};
const QStringList kOpen = {"btnAlarm", "btn4", "btn3", "btnBypCancel"};

// The label under each maintenance button.
QString labelOf(const QString &button)
{
    // The label names follow no common pattern, hence the table. A button that is not listed gives
    // an empty name.
    static const QMap<QString, QString> labels{
        {"btn6", "lbl_BattHistoryDataClear"}, {"btn7", "lbl_TimeClear"}, {"btn2", "lbl_FailClear"},
        {"btnHistClear", "lblHistClear"}, {"btnFanRunTimeClear", "lblFanRunTimeClear"},
        {"btnWaveClear", "lblWaveClear"}, {"btnRestorData", "lblRestorData"},
        {"btnAllHisDataClear", "lblAllHisDataClear"}, {"btnAlarm", "lbl_mute"}, {"btn4", "lbl_INV"},
        {"btn3", "lbl_Byp"}, {"btnBypCancel", "lbl_BypCancel"}, {"btn5", "lbl_OFF"}};
    return labels.value(button);
}

} // namespace

class TstCmdPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void batteryCommands_data();
    void batteryCommands();
    void maintenanceCommands_data();
    void maintenanceCommands();
    void noWriteWithoutRights_data();
    void noWriteWithoutRights();
    void cancelSendsNothing();
    void muteButtonTogglesBuzzer();
    void muteIndication_data();
    void muteIndication();
    void rightsFollowLogin();
    void moduleTileOnFirstPageSetOnly();
    void pollTimerConnectedOnceWhileShown();
    void languageRelabels();

private:
    // Writes the level without telling pages that are already built; a test of how they react goes
    // through loginsucceed and logout. -1 means logged out.
    void setLevel(int auth) { m_main->m_user.auth = auth; }

    FormMain *m_main = nullptr;
    // The object the main window made for itself, kept so that cleanupTestCase can put it back.
    CommunicateInterface *m_realCommunicate = nullptr;
    FakeCommunicate m_comm;
    FakeLanguage m_language;
};

void TstCmdPages::initTestCase()
{
    WgtMsgBox_H::setSelfCloseInterval(5000);
    m_main = new FormMain;
    m_realCommunicate = m_main->m_communicate;
    // Swapped in before any page is built, so what the pages send and read lands in the fake.
    m_main->m_communicate = &m_comm;
    m_main->m_language = &m_language;
    // Message boxes are children of the main window, so it is shown.
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

void TstCmdPages::cleanupTestCase()
{
    // The fakes are members of this test object, not of the main window, so its pointers are
    // turned away from them before it is destroyed.
    m_main->m_communicate = m_realCommunicate;
    m_main->m_language = nullptr;
    delete m_main;
}

void TstCmdPages::init()
{
    // A fresh object drops the recorded reads and writes as well as the prepared reply of the
    // previous row. m_voiceOn is not reset here, so the tests that check it set it first.
    m_comm = FakeCommunicate();
    m_comm.answeredIds = QStringLiteral("20032");   // the title bar's reads stay unanswered
    m_language.prefix = "en:";
    setLevel(0);
}

void TstCmdPages::batteryCommands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("value");

    // All five commands write the same id, 20007, and differ only in the value.
    QTest::newRow("strBattTest") << "btnBattSelfTest_2" << "15";
    QTest::newRow("strBattMntn") << "btnBattMaintenance_2" << "240";
    QTest::newRow("strManuFloat") << "btnFloatingCharge_2" << "61440";
    QTest::newRow("strManuBoost") << "btnAreCharge_2" << "3840";
    QTest::newRow("strStopTest") << "btnStopTest_2" << "65535";
}

void TstCmdPages::batteryCommands()
{
    QFETCH(QString, button);
    QFETCH(QString, value);

    wgtFuncTest page;
    // Pressed twice on purpose: both presses must be sent, and with different frame ids, since a
    // reply is matched to its request by that id.
    press(child<QToolButton>(&page, button), true);
    press(child<QToolButton>(&page, button), true);

    QCOMPARE(m_comm.writes.size(), 2);
    const RequestRecord &w = m_comm.writes.first();
    QCOMPARE(w.type, 2);
    QCOMPARE(w.devType, 2);
    QCOMPARE(w.devId, 0);
    QCOMPARE(w.readBit, 2);
    QCOMPARE(w.vIdList, QStringLiteral("20007"));
    QCOMPARE(w.value, value);
    QVERIFY(w.frameId != m_comm.writes.last().frameId);
}

void TstCmdPages::maintenanceCommands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("value");

    // The three transfer commands share id 20006; the value alone tells them apart: 1, 255 or 2.
    QTest::newRow("to inverter") << "btn4" << "20006" << "1";
    QTest::newRow("to bypass") << "btn3" << "20006" << "255";
    QTest::newRow("cancel bypass") << "btnBypCancel" << "20006" << "2";
    QTest::newRow("battery history") << "btn6" << "20004" << "65280";
    QTest::newRow("dust filter time") << "btn7" << "20004" << "51";
    QTest::newRow("fault clear") << "btn2" << "20003" << "255";
    QTest::newRow("history records") << "btnHistClear" << "20004" << "255";
    QTest::newRow("bypass fan time") << "btnFanRunTimeClear" << "20004" << "17";
    QTest::newRow("fault waveforms") << "btnWaveClear" << "20004" << "34";
    QTest::newRow("cabinet calibration") << "btnRestorData" << "20004" << "68";
    // Two ids and two values travel in one request, so the test still expects a single write.
    QTest::newRow("all history") << "btnAllHisDataClear" << "20004,20013" << "65535,127";
    QTest::newRow("module on/off") << "btn5" << "20013" << "32638";
}

void TstCmdPages::maintenanceCommands()
{
    QFETCH(QString, button);
    QFETCH(QString, ids);
    QFETCH(QString, value);
    setLevel(3);

    // Page index 0 is the one that shows the module tile btn5, and level 3 shows the restricted
    // tiles.
    wgtTestCmmd page(0);
    press(child<QPushButton>(&page, button), true);

    QCOMPARE(m_comm.writes.size(), 1);
    const RequestRecord &w = m_comm.writes.first();
    QCOMPARE(w.type, 2);
    QCOMPARE(w.devType, 2);
    QCOMPARE(w.devId, 0);
    QCOMPARE(w.readBit, 2);
    QCOMPARE(w.vIdList, ids);
    QCOMPARE(w.value, value);
}

void TstCmdPages::noWriteWithoutRights_data()
{
    QTest::addColumn<bool>("batteryPage");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("logoutWhileAsking");
    // Whether a write is expected. Most rows refuse because of the level at the press; the last
    // two have enough rights at the press and lose them while the box is open, so the level has to
    // be looked at again after the answer.
    QTest::addColumn<bool>("sent");

    QTest::newRow("battery test logged out") << true << "btnBattSelfTest_2" << -1 << false << false;
    QTest::newRow("stop test logged out") << true << "btnStopTest_2" << -1 << false << false;
    QTest::newRow("bypass logged out") << false << "btn3" << -1 << false << false;
    QTest::newRow("module on/off logged out") << false << "btn5" << -1 << false << false;
    QTest::newRow("mute logged out") << false << "btnAlarm" << -1 << false << false;
    QTest::newRow("fault clear at level 2") << false << "btn2" << 2 << false << false;
    QTest::newRow("all history at level 2") << false << "btnAllHisDataClear" << 2 << false << false;
    // The counterpart to the refusals: level 0 is enough for an unrestricted command.
    QTest::newRow("bypass at level 0") << false << "btn3" << 0 << false << true;
    QTest::newRow("battery, logout while asking") << true << "btnAreCharge_2" << 0 << true << false;
    QTest::newRow("clear, logout while asking") << false << "btnHistClear" << 3 << true << false;
}

void TstCmdPages::noWriteWithoutRights()
{
    QFETCH(bool, batteryPage);
    QFETCH(QString, button);
    QFETCH(int, level);
    QFETCH(bool, logoutWhileAsking);
    QFETCH(bool, sent);
    setLevel(level);
    m_main->m_voiceOn = 1;

    wgtFuncTest battery;
    wgtTestCmmd maintenance(0);
    // The two pages use different button classes; the cast gives both branches the common base
    // type.
    QAbstractButton *b = batteryPage ? static_cast<QAbstractButton *>(child<QToolButton>(&battery, button))
                                     : child<QPushButton>(&maintenance, button);
    // click() also works on a hidden button, so the rows at level 2 reach the handler of a tile
    // the user could not see. Hiding alone would not stop the write.
    press(b, true, [&] {
        if (logoutWhileAsking)
            setLevel(-1);
    });

    QCOMPARE(m_comm.writes.size(), sent ? 1 : 0);
    // The one mute row is refused, so the buzzer state stays 1 in every row.
    QCOMPARE(m_main->m_voiceOn, 1);
}

void TstCmdPages::cancelSendsNothing()
{
    // With full rights, Cancel is the only reason left for nothing to be sent.
    setLevel(3);
    m_main->m_voiceOn = 1;
    wgtFuncTest battery;
    wgtTestCmmd maintenance(0);
    press(child<QToolButton>(&battery, "btnStopTest_2"), false);
    press(child<QPushButton>(&maintenance, "btnAllHisDataClear"), false);
    press(child<QPushButton>(&maintenance, "btnAlarm"), false);

    QVERIFY(m_comm.writes.isEmpty());
    QCOMPARE(m_main->m_voiceOn, 1);
    QCOMPARE(child<QLabel>(&maintenance, "lbl_mute")->text(), QStringLiteral("en:strMute"));
}

void TstCmdPages::muteButtonTogglesBuzzer()
{
    m_main->m_voiceOn = 1;
    wgtTestCmmd page(1);
    auto *alarm = child<QPushButton>(&page, "btnAlarm");
    auto *label = child<QLabel>(&page, "lbl_mute");

    press(alarm, true);
    QCOMPARE(m_comm.writes.size(), 1);
    QCOMPARE(m_comm.writes.last().vIdList, QStringLiteral("20011"));
    // The command is the reverse of the state: writing 1 mutes and turns m_voiceOn from 1 to 0,
    // and the next press writes 0 and turns it back to 1.
    QCOMPARE(m_comm.writes.last().value, QStringLiteral("1"));
    QCOMPARE(m_main->m_voiceOn, 0);
    QVERIFY(alarm->styleSheet().contains(":/image/Cancelthemute.png"));
    // The label names what the next press does, so a silenced buzzer shows the word for ending the
    // mute.
    QCOMPARE(label->text(), QStringLiteral("en:strESCMute"));

    press(alarm, true);
    QCOMPARE(m_comm.writes.size(), 2);
    QCOMPARE(m_comm.writes.last().value, QStringLiteral("0"));
    QCOMPARE(m_main->m_voiceOn, 1);
    QVERIFY(alarm->styleSheet().contains(":/image/Cancelthemute_2.png"));
    QCOMPARE(label->text(), QStringLiteral("en:strMute"));
}

void TstCmdPages::muteIndication_data()
{
    using Rows = QList<QMap<QString, QString> >;
    // The rows the fake returns for the read; the state is expected under the key "0". An empty
    // image column means the button must keep the style of the form.
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("frameOffset");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("word");

    const QString sound = ":/image/Cancelthemute_2.png";   // the form's look until a reply comes
    QTest::newRow("0: silenced") << Rows{{{"0", "0"}}} << 0 << ":/image/Cancelthemute.png" << "en:strESCMute";
    QTest::newRow("1: sounding") << Rows{{{"0", "1"}}} << 0 << sound << "en:strMute";
    // Text that is no number converts to 0 and so shows as silenced, just like a row without the
    // key "0" below.
    QTest::newRow("not a number counts as 0") << Rows{{{"0", "abc"}}} << 0 << ":/image/Cancelthemute.png"
                                               << "en:strESCMute";
    QTest::newRow("no value counts as 0") << Rows{{{"sts", "1"}}} << 0 << ":/image/Cancelthemute.png"
                                          << "en:strESCMute";
    // The offset gives the reply another frame id than the request. This reply, like one with two
    // rows or none, must leave the button and label as they were.
    QTest::newRow("foreign frame id ignored") << Rows{{{"0", "0"}}} << 1 << "" << "en:strMute";
    QTest::newRow("two rows ignored") << Rows{{{"0", "0"}}, {{"0", "0"}}} << 0 << "" << "en:strMute";
    QTest::newRow("no row ignored") << Rows{} << 0 << "" << "en:strMute";
}

void TstCmdPages::muteIndication()
{
    using Rows = QList<QMap<QString, QString> >;
    QFETCH(Rows, rows);
    QFETCH(int, frameOffset);
    QFETCH(QString, image);
    QFETCH(QString, word);
    m_comm.readRows = rows;
    m_comm.replyFrameOffset = frameOffset;

    wgtTestCmmd page(0);
    auto *alarm = child<QPushButton>(&page, "btnAlarm");
    // Taken before show(), because showing the page sends the read and the fake's answer may
    // already change the style.
    const QString formStyle = alarm->styleSheet();
    page.show();

    QCOMPARE(m_comm.readsOf("20032"), 1);
    const RequestRecord r = m_comm.lastRead("20032");
    QCOMPARE(r.type, 1);
    QCOMPARE(r.devType, 0);
    QCOMPARE(r.devId, 0);
    QCOMPARE(r.readBit, 2);
    if (image.isEmpty())
        QCOMPARE(alarm->styleSheet(), formStyle);
    else
        QCOMPARE(alarm->styleSheet(), QStringLiteral("border-image: url(%1);").arg(image));
    QCOMPARE(child<QLabel>(&page, "lbl_mute")->text(), word);

    // Another language names the state shown, not the default one.
    m_language.setLanguage(2);
    // postEvent takes over the event, so it must come from new; sendPostedEvents then delivers it
    // at once, without an event loop.
    QCoreApplication::postEvent(&page, new QEvent(QEvent::Type(eEventLanguage)));
    QCoreApplication::sendPostedEvents();
    // A row that ended in "en:strESCMute" must now read "lang2:strESCMute"; falling back to
    // strMute would show the wrong state.
    QCOMPARE(child<QLabel>(&page, "lbl_mute")->text(), QString(word).replace("en:", "lang2:"));
}

void TstCmdPages::rightsFollowLogin()
{
    auto restrictedHidden = [](wgtTestCmmd &page, bool hidden) {
        for (const QString &name : kRestricted) {
            // The page itself is not shown, so isVisible() would be false for every child;
            // isHidden() tells whether the tile was hidden explicitly.
            QCOMPARE(child<QPushButton>(&page, name)->isHidden(), hidden);
            QCOMPARE(child<QLabel>(&page, labelOf(name))->isHidden(), hidden);
        }
        for (const QString &name : kOpen)
            QVERIFY(!child<QPushButton>(&page, name)->isHidden());
    };

    setLevel(-1);
    wgtTestCmmd page(0);
    restrictedHidden(page, true);

    UserInfo service;
    service.auth = 2;
    m_main->loginsucceed(service);
    QCoreApplication::sendPostedEvents();
    // Level 2 is still too low; the tiles appear from level 3.
    restrictedHidden(page, true);

    UserInfo factory;
    factory.auth = 3;
    m_main->loginsucceed(factory);
    QCoreApplication::sendPostedEvents();
    restrictedHidden(page, false);

    FormMain::logout();
    QCoreApplication::sendPostedEvents();
    restrictedHidden(page, true);

    // Built while a level-3 user is logged in: the tiles show at once.
    setLevel(4);
    wgtTestCmmd later(0);
    restrictedHidden(later, false);
}

void TstCmdPages::moduleTileOnFirstPageSetOnly()
{
    setLevel(3);
    for (int index : {0, 1, 4}) {
        wgtTestCmmd page(index);
        // Of the indexes tried, only 0 shows the tile and its label; 1 and 4 hide both.
        QCOMPARE(child<QPushButton>(&page, "btn5")->isHidden(), index != 0);
        QCOMPARE(child<QLabel>(&page, "lbl_OFF")->isHidden(), index != 0);
    }
}

void TstCmdPages::pollTimerConnectedOnceWhileShown()
{
    wgtTestCmmd page(0);
    // With the show() after the loop the page is shown three times. A connection left behind by a
    // hide would make each tick read two or three times.
    for (int i = 0; i < 2; ++i) {
        page.show();
        page.hide();
    }
    page.show();
    // Drops the reads sent by showing the page, so that what follows comes from the timer alone.
    m_comm.reads.clear();

    QTimer *timer = m_main->m_timer;
    QSignalSpy ticks(timer, &QTimer::timeout);
    timer->start(10);
    QTRY_VERIFY(ticks.count() >= 5);
    // Stopped before comparing, so both counts stand still: five ticks must mean exactly five
    // reads.
    timer->stop();
    QCOMPARE(m_comm.readsOf("20032"), ticks.count());

    // Hiding must cut the connection: the timer goes on ticking, but no read may follow.
    page.hide();
    ticks.clear();
    m_comm.reads.clear();
    timer->start(10);
    QTRY_VERIFY(ticks.count() >= 3);
    timer->stop();
    QCOMPARE(m_comm.readsOf("20032"), 0);
}

void TstCmdPages::languageRelabels()
{
    setLevel(3);
    wgtFuncTest battery;
    wgtTestCmmd maintenance(0);
    QCOMPARE(child<QLabel>(&battery, "lbl_StopTest")->text(), QStringLiteral("en:strStopTest"));
    QCOMPARE(child<QLabel>(&maintenance, "lblFanRunTimeClear")->text(), QStringLiteral("en:str2437"));

    m_language.setLanguage(2);
    QCoreApplication::postEvent(&battery, new QEvent(QEvent::Type(eEventLanguage)));
    QCoreApplication::postEvent(&maintenance, new QEvent(QEvent::Type(eEventLanguage)));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(child<QLabel>(&battery, "lbl_StopTest")->text(), QStringLiteral("lang2:strStopTest"));
    QCOMPARE(child<QLabel>(&maintenance, "lblFanRunTimeClear")->text(), QStringLiteral("lang2:str2437"));
    // No reply has set a buzzer state here, so the label keeps the default word and changes only
    // its language.
    QCOMPARE(child<QLabel>(&maintenance, "lbl_mute")->text(), QStringLiteral("lang2:strMute"));
}

QTEST_MAIN(TstCmdPages)
#include "tst_cmdpages.moc"
