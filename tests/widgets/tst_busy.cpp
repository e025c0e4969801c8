/*
 * Checks the busy indicator, the wait box that holds one, and the mask that appears while a
 * watched widget is visible. Animation is judged from outside, by the angle, the timer events
 * delivered and the pixels painted. Tests that need a tick run the event loop; the others compare
 * straight after a call, so no tick can come between. Showing and hiding the wait box drives both
 * its spinner and the mask.
 */
#include <QtTest>

#include "kitpixels.h"
#include "maskwidget.h"
#include "qprogressindicator.h"
#include "wgtwait.h"

namespace {

// Counts the timer events an object receives.
class TimerCounter : public QObject
{
public:
    // The target becomes the parent as well, so the counter is deleted with it and needs no delete
    // in the test.
    explicit TimerCounter(QObject *target) : QObject(target) { target->installEventFilter(this); }
    int ticks = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++ticks;
        // False passes the event on; returning true would swallow the ticks and stop the very
        // animation being measured.
        return false;
    }
};

// Works because KitPixels::render starts from a transparent image and leaves out the widget's
// background, so a pixel with any alpha was painted by the widget. A widget of size zero gives no
// pixels and therefore false.
bool paintsAnything(QWidget *widget)
{
    const QImage image = KitPixels::render(widget);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() != 0)
                return true;
        }
    }
    return false;
}

} // namespace

class TstBusy : public QObject
{
    Q_OBJECT

private slots:
    void spokeGeometry_data();
    void spokeGeometry();
    void indicatorKeepsOneTimer();
    void indicatorPaintsOnlyWhileRunning();
    void indicatorDelayRestartsRunningTimer();
    void waitBoxCentresOverItsParent();
    void maskFollowsWatchedWidgets();
    void maskOnMainWidget();
};

void TstBusy::spokeGeometry_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("inner");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("width");

    // In each row inner + length = outer, as in 5 + 9 = 14, and outer is (side - 1) / 2 in whole
    // numbers: 30 gives 14, 33 gives 16. Side 0 must give zeros and no negative lengths.
    QTest::newRow("side 30") << 30 << 14 << 5 << 9 << 3;
    QTest::newRow("side 50") << 50 << 24 << 9 << 15 << 3;
    QTest::newRow("side 33 takes the thin spokes") << 33 << 16 << 6 << 10 << 2;
    QTest::newRow("side 0") << 0 << 0 << 0 << 0 << 0;
}

void TstBusy::spokeGeometry()
{
    QFETCH(int, side);
    QFETCH(int, outer);
    QFETCH(int, inner);
    QFETCH(int, length);
    QFETCH(int, width);

    const QProgressIndicator::Spokes s = QProgressIndicator::spokes(side);
    QCOMPARE(s.outer, outer);
    QCOMPARE(s.inner, inner);
    QCOMPARE(s.length, length);
    QCOMPARE(s.width, width);
    // Integer division: widths 3 and 2 both give radius 1, width 0 gives 0.
    QCOMPARE(s.radius, width / 2);
}

void TstBusy::indicatorKeepsOneTimer()
{
    QProgressIndicator indicator;
    auto *counter = new TimerCounter(&indicator);
    indicator.setAnimationDelay(10);
    indicator.startAnimation();
    QTRY_VERIFY(indicator.angle() != 0);
    indicator.startAnimation();
    // The angle had already moved, so 0 here proves that a second start begins the turn again. No
    // events run between the two lines.
    QCOMPARE(indicator.angle(), 0);
    QVERIFY(indicator.isAnimated());

    // One stop ends it: a second timer from the second start would keep ticking.
    indicator.stopAnimation();
    QVERIFY(!indicator.isAnimated());
    // Cleared only after the stop, so ticks of the running phase do not count. The 80 ms wait
    // covers about eight periods of 10 ms, enough for a leftover timer to show itself.
    counter->ticks = 0;
    const int angle = indicator.angle();
    QTest::qWait(80);
    QCOMPARE(counter->ticks, 0);
    QCOMPARE(indicator.angle(), angle);
}

void TstBusy::indicatorPaintsOnlyWhileRunning()
{
    QProgressIndicator indicator;
    indicator.resize(50, 50);
    QVERIFY(!paintsAnything(&indicator));
    indicator.startAnimation();
    QVERIFY(paintsAnything(&indicator));
    // The brightest spoke points up at angle 0: full white above the centre, nothing below it
    // is as bright.
    const QImage image = KitPixels::render(&indicator);
    // At side 50 the spokes reach from 9 to 24 pixels off the centre, so row 4 lies in the upper
    // spoke and row 44 in the opposite one.
    QCOMPARE(image.pixelColor(24, 4), QColor(Qt::white));
    QVERIFY(image.pixelColor(24, 44).alpha() < 255);
    indicator.stopAnimation();
    QVERIFY(!paintsAnything(&indicator));
    indicator.setDisplayedWhenStopped(true);
    QVERIFY(paintsAnything(&indicator));
}

void TstBusy::indicatorDelayRestartsRunningTimer()
{
    QProgressIndicator indicator;
    // Longer than the 2000 ms limit below: the angle can reach 60 in time only if the new delay
    // also replaces the timer already running.
    indicator.setAnimationDelay(10000);
    indicator.startAnimation();
    indicator.setAnimationDelay(5);
    QCOMPARE(indicator.animationDelay(), 5);
    QTRY_VERIFY_WITH_TIMEOUT(indicator.angle() >= 60, 2000);
}

void TstBusy::waitBoxCentresOverItsParent()
{
    // Half the difference on each axis: (1200 - 476) / 2 = 362 and (800 - 224) / 2 = 288. A parent
    // smaller than the box gives negative offsets, (100 - 476) / 2 = -188, so the box stays
    // centred and sticks out on both sides.
    QCOMPARE(wgtWait::centredIn(QSize(1200, 800), QSize(476, 224)), QPoint(362, 288));
    QCOMPARE(wgtWait::centredIn(QSize(100, 100), QSize(476, 224)), QPoint(-188, -62));

    QWidget page;
    page.resize(1200, 800);
    auto *wait = new wgtWait(&page);
    QCOMPARE(wait->objectName(), QStringLiteral("wgtWait"));
    QVERIFY(!wait->isWindow());
    auto *spinner = wait->findChild<QProgressIndicator *>(QStringLiteral("widget"));
    QVERIFY(spinner);
    QVERIFY(spinner->isAnimated());
    QCOMPARE(spinner->size(), QSize(50, 50));
    page.show();
    wait->show();
    QCOMPARE(wait->size(), QSize(476, 224));
    QCOMPARE(wait->pos(), QPoint(362, 288));
    // Closed, the spinner rests until the box is shown again.
    wait->close();
    QVERIFY(!spinner->isAnimated());
    wait->show();
    QVERIFY(spinner->isAnimated());
    delete wait;
}

void TstBusy::maskFollowsWatchedWidgets()
{
    QWidget page;
    page.resize(600, 400);
    auto *mask = new MaskWidget(&page);
    QCOMPARE(mask->objectName(), QStringLiteral("MaskWidget"));
    QVERIFY(mask->isHidden());
    mask->setNames({QStringLiteral("wgtWait")});
    QCOMPARE(mask->getNames(), QStringList{QStringLiteral("wgtWait")});
    page.show();

    QWidget other(&page);
    // Begins with the watched name but is longer, so showing it must leave the mask hidden: names
    // match whole, not by prefix.
    other.setObjectName(QStringLiteral("wgtWaitNot"));
    other.show();
    QVERIFY(mask->isHidden());

    // Created after setNames, so the mask has to pick up widgets that join the page later.
    auto *wait = new wgtWait(&page);
    wait->show();
    QVERIFY(mask->isVisible());
    wait->hide();
    QVERIFY(mask->isHidden());
    other.hide();
    wait->show();
    QVERIFY(mask->isVisible());
    delete wait;   // a destroyed box is hidden first
    QVERIFY(mask->isHidden());
}

void TstBusy::maskOnMainWidget()
{
    QWidget page;
    page.setGeometry(10, 20, 300, 200);
    // Made without a parent; setMainWidget hands it to page, which then deletes it, so it has to
    // live on the heap.
    MaskWidget *mask = new MaskWidget;
    mask->setMainWidget(&page);
    QCOMPARE(mask->parentWidget(), &page);
    // Twice the 300 x 200 of page, at the position page itself has.
    QCOMPARE(mask->size(), QSize(600, 400));
    QCOMPARE(mask->pos(), QPoint(10, 20));
    // A null widget is ignored and the mask keeps the parent it had.
    mask->setMainWidget(nullptr);
    QCOMPARE(mask->parentWidget(), &page);
}

QTEST_MAIN(TstBusy)
#include "tst_busy.moc"
