/*
 * Runs real message boxes and checks their buttons, results, self-closing time and words. exec()
 * blocks, so a press is scheduled on a timer beforehand and fires inside the box's own event loop.
 * The limits on closing time are worked out from one short self-close interval, and a guard timer
 * ends a box that stays open.
 */
#include <QPushButton>
#include <QLabel>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "fakelanguage.h"
#include "testcontext.h"
#include "wgtmsgbox_h.h"

namespace {

const int kSelfCloseMs = 400;

QPushButton *button(WgtMsgBox_H &box, const char *name)
{
    return box.findChild<QPushButton *>(QString::fromLatin1(name));
}

// Ends a box that failed to close itself with a result no button gives, so the test fails, not hangs.
void guardAgainstHanging(WgtMsgBox_H &box)
{
    // With the box as context object the call is dropped once the box is destroyed, so the
    // captured reference cannot outlive it.
    QTimer::singleShot(kSelfCloseMs * 4, &box, [&box] { box.done(99); });
}

} // namespace

class TstMsgBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void buttonsAndResults_data();
    void buttonsAndResults();
    void selfCloseCountsFromConstruction();
    void pollTimerTicksDuringExec();
    void wordsOnceAndPlainText();

private:
    FakeLanguage m_language;
    TestContext m_app{nullptr, nullptr};
};

void TstMsgBox::initTestCase()
{
    WgtMsgBox_H::setSelfCloseInterval(kSelfCloseMs);
    // A box only ends by closing itself while it is visible, so the window it covers is shown.
    m_app.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_app.window));
}

void TstMsgBox::init()
{
    m_app.context.language = nullptr;
}

// The signal rec is expected in one case, OK on type 0; OK on type 2 or 7 also ends with 1 but
// without it. Running out gives 0, the same result as Cancel. The unknown type 7 behaves like type
// 2.
void TstMsgBox::buttonsAndResults_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("press");   // "ok", "cancel" or "" (nobody answers)
    QTest::addColumn<bool>("okShown");
    QTest::addColumn<bool>("cancelShown");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("recCount");

    QTest::newRow("notice OK") << 0 << "ok" << true << false << 1 << 1;
    QTest::newRow("notice times out") << 0 << "" << true << false << 0 << 0;
    QTest::newRow("no buttons times out") << 1 << "" << false << false << 0 << 0;
    QTest::newRow("confirm OK") << 2 << "ok" << true << true << 1 << 0;
    QTest::newRow("confirm Cancel") << 2 << "cancel" << true << true << 0 << 0;
    QTest::newRow("confirm times out") << 2 << "" << true << true << 0 << 0;
    QTest::newRow("cancel only") << 3 << "cancel" << false << true << 0 << 0;
    QTest::newRow("unknown type OK") << 7 << "ok" << true << true << 1 << 0;
    QTest::newRow("unknown type Cancel") << 7 << "cancel" << true << true << 0 << 0;
}

void TstMsgBox::buttonsAndResults()
{
    QFETCH(int, type);
    QFETCH(QString, press);
    QFETCH(bool, okShown);
    QFETCH(bool, cancelShown);
    QFETCH(int, result);
    QFETCH(int, recCount);

    WgtMsgBox_H box(QStringLiteral("message"), type, &m_app.window);
    QSignalSpy rec(&box, &WgtMsgBox_H::rec);
    QRect geometryWhileOpen;
    bool endedBeforeRec = true;
    // The flag starts true and is and-ed, so one early emission fails the test while rows without
    // rec pass; the spy does the counting. When rec arrives, the box must already be hidden with
    // result 1.
    connect(&box, &WgtMsgBox_H::rec, &box, [&] { endedBeforeRec &= !box.isVisible() && box.result() == 1; });
    bool okVisible = false;
    bool cancelVisible = false;
    // Visibility and geometry are read while the box is open, since the buttons of a closed box
    // are not visible. 50 ms is well before the self-close at 400.
    QTimer::singleShot(50, &box, [&] {
        geometryWhileOpen = box.geometry();
        okVisible = button(box, "btnOk")->isVisible();
        cancelVisible = button(box, "btnCancel")->isVisible();
        if (press == QLatin1String("ok"))
            button(box, "btnOk")->click();
        else if (press == QLatin1String("cancel"))
            button(box, "btnCancel")->click();
    });

    guardAgainstHanging(box);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(box.exec(), result);
    // The interval runs from construction, slightly before the clock starts, so 300 ms of the 400
    // are enough.
    if (press.isEmpty())
        QVERIFY2(clock.elapsed() >= kSelfCloseMs - 100, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!box.isVisible());
    QCOMPARE(okVisible, okShown);
    QCOMPARE(cancelVisible, cancelShown);
    QVERIFY(endedBeforeRec);
    QCOMPARE(rec.count(), recCount);
    // A frameless overlay on the main window's top 1200 x 700, never re-centred.
    QCOMPARE(geometryWhileOpen, QRect(0, 0, 1200, 700));
}

void TstMsgBox::selfCloseCountsFromConstruction()
{
    {
        WgtMsgBox_H box(QStringLiteral("late"), 2, &m_app.window);
        // Half the interval passes first, so about 200 ms are left for exec(). Counting from
        // exec() would take 400 and break the 350 ms bound.
        QTest::qWait(kSelfCloseMs / 2);
        guardAgainstHanging(box);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(box.exec(), 0);
        QVERIFY2(clock.elapsed() < kSelfCloseMs - 50, qPrintable(QString::number(clock.elapsed())));
    }
    {
        // Its time ran out before exec(): the box still ends, at once, as Cancel.
        WgtMsgBox_H box(QStringLiteral("too late"), 1, &m_app.window);
        // 500 ms is past the 400, so the interval ends before the box is shown. exec() must still
        // return within 200 ms and not start a new interval.
        QTest::qWait(kSelfCloseMs + 100);
        guardAgainstHanging(box);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(box.exec(), 0);
        QVERIFY2(clock.elapsed() < kSelfCloseMs / 2, qPrintable(QString::number(clock.elapsed())));
    }
}

void TstMsgBox::pollTimerTicksDuringExec()
{
    int ticks = 0;
    int postedSeen = 0;
    // Context for the connection and the queued call: both end with this local, so the counters
    // they capture by reference are not used after the function.
    QObject receiver;
    connect(&m_app.pollTimer, &QTimer::timeout, &receiver, [&] { ++ticks; });
    m_app.pollTimer.start(20);

    WgtMsgBox_H box(QStringLiteral("waiting"), 2, &m_app.window);
    // Posted from inside the box's loop, so both posting and delivery happen while exec() blocks.
    QTimer::singleShot(0, &receiver, [&] {
        QMetaObject::invokeMethod(&receiver, [&] { ++postedSeen; }, Qt::QueuedConnection);
    });
    QTimer::singleShot(250, &box, [&] { button(box, "btnOk")->click(); });
    QCOMPARE(box.exec(), 1);
    m_app.pollTimer.stop();

    // Ticks of 20 ms over 250 ms give about 12; 5 leaves room for a slow machine.
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    QCOMPARE(postedSeen, 1);
}

void TstMsgBox::wordsOnceAndPlainText()
{
    {
        // No language plug-in: the buttons are simply empty.
        WgtMsgBox_H box(QStringLiteral("x"), 2, &m_app.window);
        QCOMPARE(button(box, "btnOk")->text(), QString());
        QCOMPARE(button(box, "btnCancel")->text(), QString());
    }

    m_app.context.language = &m_language;
    m_language.prefix = QStringLiteral("en:");
    const QString markup = QStringLiteral("<b>Battery</b> & <i>load</i>");
    WgtMsgBox_H box(markup, 0, &m_app.window);
    QCOMPARE(button(box, "btnOk")->text(), QStringLiteral("en:strSure"));
    QCOMPARE(button(box, "btnCancel")->text(), QStringLiteral("en:strEsc"));

    // The words keep the language of construction.
    m_language.prefix = QStringLiteral("ru:");
    // The prefix is already "ru:" when the event arrives, so a box that read its words again would
    // show ru:strSure.
    QCoreApplication::postEvent(&box, new QEvent(QEvent::Type(1003)));
    QCoreApplication::processEvents();
    QCOMPARE(button(box, "btnOk")->text(), QStringLiteral("en:strSure"));

    auto *label = box.findChild<QLabel *>(QStringLiteral("lblMessage"));
    QVERIFY(label);
    QCOMPARE(label->text(), markup);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(label->wordWrap());
}

QTEST_MAIN(TstMsgBox)
#include "tst_msgbox.moc"
