/*
 * Tests a system page with three parts: screen-saver settings, setting the clock, and storage
 * figures. The settings go to an ini file in a temporary directory that the page finds through an
 * environment variable. Setting the clock is observed from outside: the commands go to a recording
 * runner and the device write to a fake core. init() removes the settings file, resets the fake
 * core and the recorded commands and logs in again, so each case starts from the same state and
 * builds its own page after arranging files and variables.
 */
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "CommunicateInterface.h"
#include "CustomEventType.h"
#include "LanguageInterface.h"
#include "boxanswer.h"
#include "fakecommunicate.h"
#include "p_keyboard.h"
#include "programlanguage.h"
#include "switch.h"
#include "sysfunction.h"
#include "testcontext.h"
#include "textfit.h"
#include "zdatetimeedit.h"

namespace {

// Counts the screen-saver events.
class EventCounter : public QObject
{
public:
    int count = 0;

protected:
    // Installed on the application object, it sees the events of every receiver in the main
    // thread, so one event sent to two objects would count twice. Returning false lets the event
    // go on to its receiver.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Type(eEventScreenSaver))
            ++count;
        return false;
    }
};

UserInfo user(int auth)
{
    UserInfo u;
    u.usr = QStringLiteral("FE");
    u.auth = auth;
    return u;
}

} // namespace

class TstSysFunction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void settingsLoad_data();
    void settingsLoad();
    void switchSavesAndPosts();
    void unwritableSettingsAreReported();
    void waitingTime_data();
    void waitingTime();

    void clockSetsPanelThenDevice();
    void failedDateStopsTheSequence();
    void refusedDeviceWriteFails();
    void nothingWithoutAnExplicitOkAndALogin_data();
    void nothingWithoutAnExplicitOkAndALogin();

    void storageView_data();
    void storageView();
    void sdHalfFollowsTheCard();
    void wordsFitAndScreenshot();

private:
    // Must name the same file the page derives from UPS_CUSTOMER_DIR, or the cases would look at a
    // file the page does not use.
    QString settingsFile() const { return m_customer.path() + QStringLiteral("/qt_config.ini"); }
    void writeSettings(const QString &enable, const QString &interval);
    QStringList pressSetTime(SysFunction *page, const QString &button);

    // Must stay above m_ctx together with m_language: members are built in the order of
    // declaration, and m_ctx takes this address and the language pointer. init() resets the core
    // by assignment, so the address stays valid.
    FakeCommunicate m_core;
    ProgramLanguage m_language;
    TestContext m_ctx{&m_core, m_language.language};
    QTemporaryDir m_customer;
    QTemporaryDir m_card;
    // One entry for each command, the program first and its arguments after it, in the order the
    // page ran them.
    QList<QStringList> m_commands;
    // Makes the runner report failure for "date" alone; the command is recorded all the same.
    bool m_dateFails = false;
};

void TstSysFunction::initTestCase()
{
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    // Both variables last for the whole process. sdHalfFollowsTheCard() points the second one
    // elsewhere and sets it back at its end.
    qputenv("UPS_CUSTOMER_DIR", m_customer.path().toLocal8Bit());
    qputenv("UPS_SDCARD_DIR", m_card.path().toLocal8Bit());
    WgtMsgBox_H::setSelfCloseInterval(15000);
    QVERIFY(m_language.language);
    m_ctx.window.show();
}

void TstSysFunction::init()
{
    QFile::remove(settingsFile());
    // Writes answered with one "sts" row per id; reads stay unanswered.
    m_core = FakeCommunicate();
    m_core.answerReads = false;
    m_core.answerWrites = true;
    m_core.writeSts = QStringLiteral("1");
    m_commands.clear();
    m_dateFails = false;
    // Every case starts logged in at level 3; the rows that need nobody logged in log out
    // themselves.
    m_ctx.logIn(user(3));
}

void TstSysFunction::cleanup()
{
    // One row of nothingWithoutAnExplicitOkAndALogin() shortens this interval. Restoring it here
    // works even when that row fails halfway.
    WgtMsgBox_H::setSelfCloseInterval(15000);
}

// The values reach the file when the local QSettings is destroyed on return, so a page built after
// this call reads them.
void TstSysFunction::writeSettings(const QString &enable, const QString &interval)
{
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("user_Info/screenSaver_enable"), enable);
    settings.setValue(QStringLiteral("user_Info/screenSaver_interval"), interval);
}

void TstSysFunction::settingsLoad_data()
{
    QTest::addColumn<bool>("file");
    QTest::addColumn<QString>("enable");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("shown");
    // Without a file the page falls back to off and 3.
    QTest::newRow("no file") << false << QString() << QString() << false << QStringLiteral("3");
    QTest::newRow("1 and 5") << true << QStringLiteral("1") << QStringLiteral("5") << true << QStringLiteral("5");
    // An empty interval also turns the switch off: enabled with "1", the page still shows off and
    // the default 3.
    QTest::newRow("1 and empty") << true << QStringLiteral("1") << QString() << false << QStringLiteral("3");
    // The text "true" does not count as on, but the interval beside it is still taken.
    QTest::newRow("true and 5") << true << QStringLiteral("true") << QStringLiteral("5") << false << QStringLiteral("5");
}

void TstSysFunction::settingsLoad()
{
    QFETCH(bool, file);
    QFETCH(QString, enable);
    QFETCH(QString, interval);
    QFETCH(bool, on);
    QFETCH(QString, shown);
    if (file)
        writeSettings(enable, interval);
    // The page is not shown in this case, so the values have to come from its constructor.
    SysFunction page;
    QCOMPARE(page.findChild<Switch *>(QStringLiteral("btnScrSaverEabele"))->getBtnState(), on);
    QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("lineEditTimeVal"))->text(), shown);
    // Loading must not create the file: it is there afterwards only if the row wrote it.
    QCOMPARE(QFile::exists(settingsFile()), file);
}

void TstSysFunction::switchSavesAndPosts()
{
    SysFunction page;
    EventCounter events;
    qApp->installEventFilter(&events);
    auto *sw = page.findChild<Switch *>(QStringLiteral("btnScrSaverEabele"));
    sw->setBtnState(true);
    // Lets a posted event arrive while the filter is still installed.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&events);
    // "1" is the text that settingsLoad() expects to load as on, so a saved switch comes back in
    // the same state.
    QCOMPARE(QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("user_Info/screenSaver_enable")).toString(),
             QStringLiteral("1"));
    QCOMPARE(events.count, 1);
}

void TstSysFunction::unwritableSettingsAreReported()
{
    QVERIFY(QDir().mkpath(settingsFile()));   // a folder where the file should be
    SysFunction page;
    EventCounter events;
    qApp->installEventFilter(&events);
    BoxAnswer answer(&m_ctx.window, QStringLiteral("btnOk"));
    page.findChild<Switch *>(QStringLiteral("btnScrSaverEabele"))->setBtnState(true);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&events);
    QCOMPARE(answer.texts, QStringList{m_language.language->getWord(QStringLiteral("strSaveFail"))});
    // A save that failed must not be announced: the box appears, but no screen-saver event goes
    // out.
    QCOMPARE(events.count, 0);
    // QFile::remove() in init() does not delete a folder, so this case has to clear it away for
    // the next ones.
    QVERIFY(QDir(settingsFile()).removeRecursively());
}

// An entry can end in three ways: saved, refused with a box, or dropped without a word. Hence two
// flags, of which at most one is true.
void TstSysFunction::waitingTime_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("refusal");
    // The accepted range is 1 to 60: both ends are saved, while 61 and 0 just outside are refused.
    QTest::newRow("60") << QStringLiteral("60") << true << false;
    QTest::newRow("1") << QStringLiteral("1") << true << false;
    QTest::newRow("61") << QStringLiteral("61") << false << true;
    QTest::newRow("0") << QStringLiteral("0") << false << true;
    QTest::newRow("00") << QStringLiteral("00") << false << true;
    // Refused for the leading zero, although its value 5 lies within the range.
    QTest::newRow("05") << QStringLiteral("05") << false << true;
    // An entry that is not made of digits alone, like an empty one, is ignored: no save and no
    // box.
    QTest::newRow("not digits") << QStringLiteral("1.5") << false << false;
    QTest::newRow("empty") << QString() << false << false;
}

void TstSysFunction::waitingTime()
{
    QFETCH(QString, entered);
    QFETCH(bool, saved);
    QFETCH(bool, refusal);
    SysFunction page;
    page.show();
    auto *field = page.findChild<QLineEdit *>(QStringLiteral("lineEditTimeVal"));
    QTest::mouseClick(field, Qt::LeftButton);
    P_KeyBoard *keypad = P_KeyBoard::instance();
    QVERIFY(keypad->isVisible());
    BoxAnswer answer(&m_ctx.window, QStringLiteral("btnOk"));
    // Emits the keypad's own signal in place of pressing its keys. The BoxAnswer is created before
    // it, since a refusal may open its box during the emit, the closing or the events run
    // afterwards.
    emit keypad->sendInputBufferAreaText(entered);
    keypad->reject();
    QCoreApplication::processEvents();

    // There is no settings file at the start, so 3 is the default and its return shows that the
    // entry was dropped.
    QCOMPARE(field->text(), saved ? entered : QStringLiteral("3"));
    QCOMPARE(QFile::exists(settingsFile()), saved);
    QCOMPARE(answer.texts.size(), refusal ? 1 : 0);
    if (refusal)
        QCOMPARE(answer.texts.first(), m_language.language->getWord(QStringLiteral("strScreensaverTime")));
}

// Sets the picker to 2024-05-01 13:45:00, presses the button and returns the texts of the boxes in
// order. The button argument names what to press in each box; the row in which the box closes
// itself passes an empty name.
QStringList TstSysFunction::pressSetTime(SysFunction *page, const QString &button)
{
    page->setCommandRunner([this](const QString &program, const QStringList &arguments) {
        m_commands.append(QStringList{program} + arguments);
        return !(m_dateFails && program == QLatin1String("date"));
    });
    page->findChild<ZDateTimeEdit *>(QStringLiteral("dateTimeEdit"))
        ->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(13, 45, 0)));
    BoxAnswer answer(&m_ctx.window, button);
    page->findChild<QPushButton *>(QStringLiteral("btnSetTime"))->click();
    QCoreApplication::processEvents();
    return answer.texts;
}

void TstSysFunction::clockSetsPanelThenDevice()
{
    SysFunction page;
    const QStringList boxes = pressSetTime(&page, QStringLiteral("btnOk"));
    // The order matters: "date -s" sets the system clock and "hwclock -w" copies it to the
    // hardware clock. The other way round the old time would be stored.
    QCOMPARE(m_commands, (QList<QStringList>{{"date", "-s", "2024-05-01 13:45:00"}, {"hwclock", "-w"}}));
    QCOMPARE(m_core.writes.size(), 1);
    // One write covers six ids, and the values follow the order of the ids: 20024 minute 45, 20025
    // second 0, 20026 hour 13, 20027 day 1, 20028 month 5, 20029 year 2024 - 2000 = 24.
    QCOMPARE(m_core.writes.first().vIdList, QStringLiteral("20024-20029"));
    QCOMPARE(m_core.writes.first().value, QStringLiteral("45,0,13,1,5,24"));
    // The confirmation comes up before the result, so the outcome is the last text.
    QCOMPARE(boxes.last(), m_language.language->getWord(QStringLiteral("strUpdateSuc")) + QStringLiteral("!"));
}

void TstSysFunction::failedDateStopsTheSequence()
{
    m_dateFails = true;
    SysFunction page;
    const QStringList boxes = pressSetTime(&page, QStringLiteral("btnOk"));
    // After a failed "date" neither "hwclock", which would store the unchanged time, nor the
    // device write may follow.
    QCOMPARE(m_commands.size(), 1);
    QCOMPARE(m_commands.first().first(), QStringLiteral("date"));
    QVERIFY(m_core.writes.isEmpty());
    QCOMPARE(boxes.last(), m_language.language->getWord(QStringLiteral("strUpdateFail")));
}

void TstSysFunction::refusedDeviceWriteFails()
{
    m_core.writeSts = QStringLiteral("0");
    SysFunction page;
    const QStringList boxes = pressSetTime(&page, QStringLiteral("btnOk"));
    // The write goes out once and is not repeated; the "0" in its answer turns the result into a
    // failure.
    QCOMPARE(m_core.writes.size(), 1);
    QCOMPARE(boxes.last(), m_language.language->getWord(QStringLiteral("strUpdateFail")));
}

void TstSysFunction::nothingWithoutAnExplicitOkAndALogin_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel") << QStringLiteral("cancel");
    QTest::newRow("box closes itself") << QStringLiteral("self-close");
    QTest::newRow("logged out") << QStringLiteral("logged out");
    QTest::newRow("logout while the box is open") << QStringLiteral("logout during");
}

void TstSysFunction::nothingWithoutAnExplicitOkAndALogin()
{
    QFETCH(QString, how);
    SysFunction page;
    QString button = QStringLiteral("btnOk");
    if (how == QLatin1String("cancel"))
        button = QStringLiteral("btnCancel");
    if (how == QLatin1String("self-close")) {
        // With a short interval and no button to press, the box goes away by itself, which must
        // not count as consent.
        WgtMsgBox_H::setSelfCloseInterval(100);
        button.clear();
    }
    if (how == QLatin1String("logged out"))
        m_ctx.logOut();
    // A zero timer fires only once an event loop runs, and here the first one is that of the
    // confirmation box. The logout therefore happens before the OK, so the page has to look at the
    // login again after the box.
    if (how == QLatin1String("logout during"))
        QTimer::singleShot(0, [this] { m_ctx.logOut(); });
    pressSetTime(&page, button);
    QVERIFY(m_commands.isEmpty());
    QVERIFY(m_core.writes.isEmpty());
}

void TstSysFunction::storageView_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("available");
    // The exponent of 1024 by which the bytes are divided: 2 goes with "M" and 3 with "G".
    QTest::addColumn<int>("power");
    QTest::addColumn<QString>("availableText");
    QTest::addColumn<QString>("totalText");
    QTest::addColumn<int>("used");
    const qint64 mib = 1024 * 1024;
    // Used is total less available: 1000 - 250 = 750 of 1000, which is 75 percent.
    QTest::newRow("root") << 1000 * mib << 250 * mib << 2 << QStringLiteral("250.0M") << QStringLiteral("1000.0M") << 75;
    QTest::newRow("card") << 8 * 1024 * mib << 6 * 1024 * mib << 3 << QStringLiteral("6.0G") << QStringLiteral("8.0G") << 25;
    // A total of zero must not become a divisor; the share is given as 0.
    QTest::newRow("no size") << qint64(0) << qint64(0) << 3 << QStringLiteral("0.0G") << QStringLiteral("0.0G") << 0;
    // Sizes of -1 are shown as zero, not as negative figures.
    QTest::newRow("unknown sizes") << qint64(-1) << qint64(-1) << 2 << QStringLiteral("0.0M") << QStringLiteral("0.0M") << 0;
}

void TstSysFunction::storageView()
{
    QFETCH(qint64, total);
    QFETCH(qint64, available);
    QFETCH(int, power);
    QFETCH(QString, availableText);
    QFETCH(QString, totalText);
    QFETCH(int, used);
    const SysFunction::StorageView view = SysFunction::storageView(total, available, power, power == 2 ? "M" : "G");
    QCOMPARE(view.available, availableText);
    QCOMPARE(view.total, totalText);
    QCOMPARE(view.usedPercent, used);
}

void TstSysFunction::sdHalfFollowsTheCard()
{
    {
        SysFunction page;
        page.show();
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("wgtSD"))->isVisible());
        // The folder exists but holds no volume of its own: no card figures.
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("lblSDtotalVal"))->text(), QStringLiteral("0.0G"));
        QVERIFY(page.findChild<QLabel *>(QStringLiteral("lblMemtotalVal"))->text().endsWith(QLatin1Char('M')));
    }
    // The page built next finds no such folder, and its whole SD half has to stay hidden.
    qputenv("UPS_SDCARD_DIR", QByteArray("/nonexistent/card"));
    SysFunction page;
    page.show();
    QVERIFY(!page.findChild<QWidget *>(QStringLiteral("wgtSD"))->isVisible());
    QCOMPARE(page.findChild<QProgressBar *>(QStringLiteral("progressBar_2"))->value(), 0);
    qputenv("UPS_SDCARD_DIR", m_card.path().toLocal8Bit());
}

void TstSysFunction::wordsFitAndScreenshot()
{
    writeSettings(QStringLiteral("1"), QStringLiteral("5"));
    auto *page = new SysFunction(&m_ctx.window);
    // Placed by hand, because the page is a bare child of the window here and no layout gives it a
    // size.
    page->setGeometry(0, 70, 888, 655);
    page->show();
    page->raise();
    const QStringList clipped = clippedTextsInLanguages(page, m_language.language);
    QDir().mkpath(QStringLiteral(UPS_ARTIFACT_DIR));
    QVERIFY(page->grab().save(QStringLiteral(UPS_ARTIFACT_DIR "/sysfunction.png")));
    // The parent is the window shared by all cases, and a failed QVERIFY returns at once, so the
    // page is deleted ahead of the last check.
    delete page;
    QVERIFY(allFit(clipped));
}

QTEST_MAIN(TstSysFunction)
#include "tst_sysfunction.moc"
