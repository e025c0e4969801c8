/*
 * Pins down the geometry, painting and value handling of a set of custom widgets: a flow layout, a
 * drag-scrolled area, painted panels, a row of check boxes and a scroll bar with a fixed handle.
 * The layout table assumes a margin of 6 and gaps of 20 across and 10 down, so its numbers can be
 * worked out by hand. Paint tests render into an image through renderAlone() and look at single
 * pixels; drag tests push mouse events straight into the viewport through sendMouse(). The test
 * functions share no members and build their own widgets.
 */
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "checkboxext.h"
#include "cuslable.h"
#include "flowlayout.h"
#include "mscrollarea.h"
#include "wgtbackground.h"
#include "wgtbgscreen.h"
#include "wgtgroub.h"
#include "wgtscrollbar.h"

namespace {

QWidget *fixedWidget(QWidget *parent, int w, int h)
{
    auto *widget = new QWidget(parent);
    // A fixed size keeps a layout from stretching or shrinking the tile, so the expected positions
    // follow from the numbers alone.
    widget->setFixedSize(w, h);
    return widget;
}

// Renders only what the widget paints itself, over a transparent image.
QImage renderAlone(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels; without the fill the checks for alpha 0 would mean
    // nothing.
    image.fill(Qt::transparent);
    // The default flags would draw the window background and the children as well; empty flags
    // leave both out. An empty QRegion stands for the whole widget.
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

void sendMouse(QWidget *target, QEvent::Type type, int y)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(10, y), Qt::LeftButton, held, Qt::NoModifier);
    // Sent directly, the event reaches the target without a hit test, so y may lie outside it, as
    // 300 does for an area 200 high.
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

class TstWidgetKit : public QObject
{
    Q_OBJECT

private slots:
    void flowLayoutPlacesRows_data();
    void flowLayoutPlacesRows();
    void flowLayoutEmptyAndIndexes();
    void flowLayoutNegativeGapTakesStyleSpacing();
    void flowLayoutDeletesItsItems();
    void scrollAreaDrag_data();
    void scrollAreaDrag();
    void scrollAreaWithoutContentIgnoresDrag();
    void panelsPaintFillWithoutPictures();
    void checkBoxesFollowValues();
    void scrollbarHandleKeepsItsLength();
};

void TstWidgetKit::flowLayoutPlacesRows_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<QSize>>("tiles");
    QTest::addColumn<QList<QPoint>>("positions");
    QTest::addColumn<int>("height");

    const QSize tile(200, 100);
    // Third tile: x would be 6 + 2 * (200 + 20) = 446, and 446 + 200 passes 453, so it goes to y =
    // 6 + 100 + 10 = 116. The height is 116 + 100 + 6 = 222.
    QTest::newRow("third tile wraps") << 460 << QList<QSize>{tile, tile, tile}
                                      << QList<QPoint>{{6, 6}, {226, 6}, {6, 116}} << 222;
    // After two tiles x is 446; the right edge is 460 - 1 - 6 = 453.
    QTest::newRow("exact fit stays on the row") << 460 << QList<QSize>{tile, tile, QSize(7, 50)}
                                                << QList<QPoint>{{6, 6}, {226, 6}, {446, 6}} << 112;
    // 446 + 8 = 454 is one past 453, so the tile wraps and the height is 116 + 50 + 6 = 172.
    QTest::newRow("one pixel more wraps") << 460 << QList<QSize>{tile, tile, QSize(8, 50)}
                                          << QList<QPoint>{{6, 6}, {226, 6}, {6, 116}} << 172;
    // The first tile is too wide for the row, yet no empty row is left before it: it stays at y 6
    // and the next starts at 6 + 40 + 10 = 56.
    QTest::newRow("tile wider than the row sits alone") << 460 << QList<QSize>{QSize(600, 40), tile}
                                                        << QList<QPoint>{{6, 6}, {6, 56}} << 162;
    QTest::newRow("tallest tile sets the row height") << 460 << QList<QSize>{QSize(100, 30), QSize(100, 80), tile}
                                                      << QList<QPoint>{{6, 6}, {126, 6}, {246, 6}} << 112;
}

void TstWidgetKit::flowLayoutPlacesRows()
{
    QFETCH(int, width);
    QFETCH(QList<QSize>, tiles);
    QFETCH(QList<QPoint>, positions);
    QFETCH(int, height);

    QWidget panel;
    auto *layout = new FlowLayout(6, 20, 10);
    QList<QWidget *> widgets;
    for (const QSize &size : tiles) {
        widgets.append(fixedWidget(&panel, size.width(), size.height()));
        layout->addWidget(widgets.last());
    }
    panel.setLayout(layout);

    QCOMPARE(layout->heightForWidth(width), height);
    // Measuring moves nothing.
    for (QWidget *w : widgets)
        QCOMPARE(w->pos(), QPoint(0, 0));

    layout->setGeometry(QRect(0, 0, width, 600));
    for (int i = 0; i < widgets.size(); ++i) {
        QCOMPARE(widgets.at(i)->pos(), positions.at(i));
        QCOMPARE(widgets.at(i)->size(), tiles.at(i));
    }
}

void TstWidgetKit::flowLayoutEmptyAndIndexes()
{
    FlowLayout empty(6, 20, 10);
    // Without a single row the top and bottom margins remain, 6 + 6.
    QCOMPARE(empty.heightForWidth(300), 12);
    // 11 is what a default QSize of -1 by -1 gives once both margins of 6 are added.
    QCOMPARE(empty.minimumSize(), QSize(11, 11));
    QCOMPARE(empty.expandingDirections(), Qt::Orientations());
    QVERIFY(empty.hasHeightForWidth());

    QWidget panel;
    auto *layout = new FlowLayout(&panel, 6, 20, 10);
    QWidget *small = fixedWidget(&panel, 40, 30);
    QWidget *large = fixedWidget(&panel, 90, 20);
    layout->addWidget(small);
    layout->addWidget(large);
    QCOMPARE(layout->count(), 2);
    // The width comes from the wider tile and the height from the taller one, plus margins on both
    // sides: 102 by 42.
    QCOMPARE(layout->minimumSize(), QSize(90 + 12, 30 + 12));
    QCOMPARE(layout->sizeHint(), layout->minimumSize());
    QVERIFY(!layout->itemAt(-1));
    QVERIFY(!layout->itemAt(2));
    QVERIFY(!layout->takeAt(2));
    QVERIFY(!layout->takeAt(-1));
    QCOMPARE(layout->count(), 2);

    // takeAt() hands the item to the caller, hence the delete below. That frees the layout item;
    // the small widget stays with panel.
    QLayoutItem *taken = layout->takeAt(0);
    QCOMPARE(taken->widget(), small);
    QCOMPARE(layout->count(), 1);
    QCOMPARE(layout->itemAt(0)->widget(), large);
    delete taken;
}

void TstWidgetKit::flowLayoutNegativeGapTakesStyleSpacing()
{
    // The layout has no parent; its items' widgets sit in a plain holder.
    QWidget holder;
    QWidget &a = *fixedWidget(&holder, 50, 20);
    QWidget &b = *fixedWidget(&holder, 50, 20);
    // Margin 0 leaves the style's spacing as the one unknown in the positions. Declared after
    // holder, the layout is destroyed before the widgets its items point to.
    FlowLayout layout(0, -1, -1);
    layout.addItem(new QWidgetItem(&a));
    layout.addItem(new QWidgetItem(&b));

    const int gap = a.style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
    const int rowGap = a.style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Vertical);
    layout.setGeometry(QRect(0, 0, 1000, 100));
    QCOMPARE(b.pos(), QPoint(50 + gap, 0));
    // Too narrow for both: the second goes one row gap below the first.
    layout.setGeometry(QRect(0, 0, 60, 100));
    QCOMPARE(b.pos(), QPoint(0, 20 + rowGap));
}

void TstWidgetKit::flowLayoutDeletesItsItems()
{
    QWidget panel;
    auto *flow = new FlowLayout(6, 20, 10);
    // QPointer turns null when its object is deleted, which is how the checks below tell what went
    // with the layout.
    QPointer<QHBoxLayout> nested = new QHBoxLayout;
    QPointer<QWidget> tile = fixedWidget(&panel, 30, 30);
    nested->addWidget(tile);
    flow->addItem(nested);
    flow->addWidget(fixedWidget(&panel, 30, 30));
    panel.setLayout(flow);
    QCOMPARE(flow->count(), 2);

    delete flow;
    QVERIFY(nested.isNull());
    QVERIFY(!tile.isNull());   // widgets belong to their parent widget, not to the layout
}

void TstWidgetKit::scrollAreaDrag_data()
{
    QTest::addColumn<int>("startValue");
    QTest::addColumn<int>("pressY");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("emitted");

    // Content 1000 high, page step 100: each pixel of distance is worth 5.
    QTest::newRow("drag up ten pixels") << 0 << 300 << QList<int>{290} << 50 << 1;
    // The distance counts from the press, not from the last move: 10 pixels give 50, and the
    // second event at the same y adds 50 again.
    QTest::newRow("every move applies the whole distance") << 0 << 300 << QList<int>{290, 290} << 100 << 2;
    QTest::newRow("drag down from the middle") << 400 << 300 << QList<int>{320} << 300 << 1;
    QTest::newRow("below zero changes nothing") << 0 << 300 << QList<int>{310} << 0 << 0;
    // 300 pixels would add 1500 to 600; the target of 2100 is dropped rather than clamped to the
    // end, and no signal is sent.
    QTest::newRow("past the content height changes nothing") << 600 << 400 << QList<int>{100} << 600 << 0;
}

void TstWidgetKit::scrollAreaDrag()
{
    QFETCH(int, startValue);
    QFETCH(int, pressY);
    QFETCH(QList<int>, moves);
    QFETCH(int, value);
    QFETCH(int, emitted);

    MScrollArea area;
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setFixedSize(180, 1000);
    area.setWidget(content);
    area.resize(200, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QScrollBar *bar = area.verticalScrollBar();
    // QScrollArea sets the page step itself when it lays out the content, so the test's value goes
    // in after the window is exposed.
    bar->setPageStep(100);
    bar->setValue(startValue);
    // Makes sure the range took the start value unclamped; otherwise the table's results would not
    // hold.
    QCOMPARE(bar->value(), startValue);

    // Created after setValue(), so the spy sees signals from the drag alone.
    QSignalSpy scrolled(&area, &MScrollArea::sigScrollVal);
    sendMouse(area.viewport(), QEvent::MouseButtonPress, pressY);
    for (int y : moves)
        sendMouse(area.viewport(), QEvent::MouseMove, y);
    sendMouse(area.viewport(), QEvent::MouseButtonRelease, moves.last());

    QCOMPARE(bar->value(), value);
    QCOMPARE(scrolled.count(), emitted);
}

void TstWidgetKit::scrollAreaWithoutContentIgnoresDrag()
{
    MScrollArea area;
    area.resize(200, 200);
    QSignalSpy scrolled(&area, &MScrollArea::sigScrollVal);
    sendMouse(area.viewport(), QEvent::MouseButtonPress, 300);
    sendMouse(area.viewport(), QEvent::MouseMove, 100);
    area.scrollBySteps(3);
    QCOMPARE(area.verticalScrollBar()->value(), 0);
    QCOMPARE(scrolled.count(), 0);
}

void TstWidgetKit::panelsPaintFillWithoutPictures()
{
    // The images are compiled in elsewhere; without them the panels still paint their fill.
    WgtBgScreen screen;
    screen.resize(60, 60);
    QCOMPARE(renderAlone(&screen).pixelColor(30, 30), QColor(QStringLiteral("#0C1D3C")));

    wgtBackground background;
    background.resize(40, 40);   // narrower than its top-right bar
    QCOMPARE(background.bgColor(), QColor(245, 245, 245, 240));
    // Made opaque first: with alpha 240 over a transparent image the pixel would not equal the
    // opaque colour below.
    background.setBgColor(QColor(245, 245, 245, 255));
    QCOMPARE(renderAlone(&background).pixelColor(30, 30), QColor(245, 245, 245));

    wgtGroub group;
    group.resize(60, 60);
    QCOMPARE(renderAlone(&group).pixelColor(30, 10).alpha(), 240);

    cusLable cell;
    cell.resize(60, 60);
    cell.setText(QStringLiteral("never painted"));
    const QImage blank = renderAlone(&cell);
    QCOMPARE(blank.pixelColor(30, 30).alpha(), 0);
    QCOMPARE(blank, renderAlone(&cell));
    // A picture that cannot be loaded must not keep the background colour from being painted.
    cell.setImage(QStringLiteral(":/image/no-such-picture.png"));
    cell.setBgColor(QColor(Qt::green));
    QCOMPARE(renderAlone(&cell).pixelColor(30, 30), QColor(Qt::green));
}

void TstWidgetKit::checkBoxesFollowValues()
{
    CheckBoxExt row;
    row.setValues({1, 2, 3});
    QList<QCheckBox *> boxes = row.findChildren<QCheckBox *>();
    QCOMPARE(boxes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(boxes.at(i)->text(), QString::number(i + 1));
        QVERIFY(boxes.at(i)->isChecked());
        // isHidden() rather than isVisible(), because the row itself is never shown and its
        // children would report invisible.
        QVERIFY(!boxes.at(i)->isHidden());
    }
    QCOMPARE(row.tickedValues(), (QList<int>{1, 2, 3}));

    boxes.at(1)->setChecked(false);
    QCOMPARE(row.tickedValues(), (QList<int>{1, 3}));

    // Fewer values: the surplus box hides, the others keep their texts and states.
    row.setValues({4, 5});
    QCOMPARE(row.findChildren<QCheckBox *>().size(), 3);
    QVERIFY(boxes.at(2)->isHidden());
    QCOMPARE(boxes.at(0)->text(), QStringLiteral("1"));
    QCOMPARE(boxes.at(1)->text(), QStringLiteral("2"));
    // Box 0 is still ticked and now stands for 4; box 1 was unticked above, so its 5 is left out.
    QCOMPARE(row.tickedValues(), (QList<int>{4}));

    // An empty list keeps the values.
    row.setValues({});
    QCOMPARE(row.tickedValues(), (QList<int>{4}));
}

void TstWidgetKit::scrollbarHandleKeepsItsLength()
{
    wgtScrollbar bar(Qt::Vertical);
    bar.setRange(0, 100);
    bar.resize(20, 400);
    for (int pageStep : {5, 50, 90}) {
        bar.setPageStep(pageStep);
        // A usual scroll bar sizes its handle by the page step; here 5, 50 and 90 must all give
        // 100.
        QCOMPARE(bar.subControlRect(QStyle::SC_ScrollBarSlider).height(), 100);
    }
    (void)bar.grab();   // paints through the style with the fixed handle

    // Too short for the handle: it fills the groove and keeps that length when the bar grows.
    bar.resize(20, 80);
    const int groove = bar.subControlRect(QStyle::SC_ScrollBarGroove).height();
    QVERIFY(groove < 100);
    QCOMPARE(bar.subControlRect(QStyle::SC_ScrollBarSlider).height(), groove);
    bar.resize(20, 400);
    QCOMPARE(bar.subControlRect(QStyle::SC_ScrollBarSlider).height(), groove);
    QCOMPARE(bar.handleLength(), groove);

    // An empty range: the handle fills the groove.
    bar.setRange(0, 0);
    // Whole rectangles are compared, so the position has to match as well as the length.
    QCOMPARE(bar.subControlRect(QStyle::SC_ScrollBarSlider), bar.subControlRect(QStyle::SC_ScrollBarGroove));
}

QTEST_MAIN(TstWidgetKit)
#include "tst_widgetkit.moc"
