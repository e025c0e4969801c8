/*
 * Checks two painted progress widgets, the ring pBarWgt and the water gauge CProgressWater. Their
 * static functions for arc, level, text and phase are tested with plain numbers first, then the
 * widgets are rendered to images and single pixels or columns are examined. Values outside the
 * range and NaN are covered as well, since both widgets must still show something sensible for
 * them. The last test saves a picture of both kinds side by side.
 */
#include <QHBoxLayout>
#include <QtTest>
#include <cmath>
#include <limits>

#include "cprogresswater.h"
#include "kitpixels.h"
#include "pbarwgt.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Counts the rows of an image column that hold water of the given colour.
int waterRows(const QImage &image, int x, const QColor &wave)
{
    // Matching is loose, with blue within 40 of the wave colour and red below 60, so that blended
    // shades of the water still count.
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QColor p = image.pixelColor(x, y);
        if (p.alpha() > 0 && qAbs(p.blue() - wave.blue()) < 40 && p.red() < 60)
            ++rows;
    }
    return rows;
}

} // namespace

class TstProgress : public QObject
{
    Q_OBJECT

private slots:
    void ringValue_data();
    void ringValue();
    void ringPaintsItsArc();
    void waterLevelAndText_data();
    void waterLevelAndText();
    void waterFillsByValue();
    void waterPhaseWraps();
    void screenshot();
};

void TstProgress::ringValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("span");

    // Spans are in sixteenths of a degree, 38 for each percent: 45 gives 1710. The colour is green
    // up to and including 60, yellow up to 100 and red above.
    QTest::newRow("0") << 0.0 << "0 %" << QColor(33, 224, 125) << 0;
    QTest::newRow("45") << 45.0 << "45 %" << QColor(33, 224, 125) << 1710;
    QTest::newRow("60 is still green") << 60.0 << "60 %" << QColor(33, 224, 125) << 2280;
    // The text drops the fraction instead of rounding it, while the arc uses the full value: 61.9
    // x 38 = 2352.2, cut to 2352.
    QTest::newRow("61.9") << 61.9 << "61 %" << QColor(224, 224, 53) << 2352;
    QTest::newRow("100") << 100.0 << "100 %" << QColor(224, 224, 53) << 3800;
    QTest::newRow("100.5") << 100.5 << "100 %" << QColor(254, 65, 65) << 3819;
    // 5760 is 360 x 16, a full turn; without the limit the product would not fit an int.
    QTest::newRow("huge is held to one turn") << 1e300 << "" << QColor(254, 65, 65) << 5760;
    QTest::newRow("not a number") << kNaN << "-- %" << QColor(33, 224, 125) << 0;
}

void TstProgress::ringValue()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QFETCH(int, span);

    pBarWgt ring;
    QCOMPARE(ring.text(), QStringLiteral("0 %"));
    ring.setValue(value);
    if (!text.isEmpty())   // the digits of a huge value are not the point
        QCOMPARE(ring.text(), text);
    QCOMPARE(ring.arcColor(), colour);
    QCOMPARE(pBarWgt::arcSpan(value), span);
}

void TstProgress::ringPaintsItsArc()
{
    // 200 x 200: R 140, outer disc 94, inner 71, the arc's middle at radius 82.5 about (100, 100).
    pBarWgt ring;
    ring.resize(200, 200);
    ring.setValue(61.9);   // 147 degrees clockwise from 12 o'clock
    const QImage image = KitPixels::render(&ring);
    const QColor yellow(224, 224, 53);
    // x = 182 lies 82 from the centre, close to the arc's middle. The arc ends at 147 degrees,
    // past 3 o'clock at 90 but short of 6 o'clock at 180.
    QVERIFY(KitPixels::near(image.pixelColor(182, 100), yellow));   // 3 o'clock
    QVERIFY(KitPixels::near(image.pixelColor(100, 182), QColor("#808080")));   // 6 o'clock: not reached
    ring.setValue(100);   // 237.5 degrees
    const QImage full = KitPixels::render(&ring);
    // At 237.5 degrees the arc has passed 6 o'clock but not 9 o'clock at 270.
    QVERIFY(KitPixels::near(full.pixelColor(100, 182), yellow));
    QVERIFY(KitPixels::near(full.pixelColor(18, 100), QColor("#808080")));   // 9 o'clock: not reached
    // This point is 60 above the centre, inside the inner radius of 71.
    QVERIFY(KitPixels::near(image.pixelColor(100, 40), QColor(0, 139, 139)));  // inner disc
}

void TstProgress::waterLevelAndText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("level");
    QTest::addColumn<QString>("text");

    // The level is the share of the height above the water, so it falls as the value rises: 1 is
    // empty and 0 is full.
    QTest::newRow("minimum") << 0.0 << 0.0 << 150.0 << 1.0 << "0%";
    // The text shows the value itself, not its share of the range: 75 of 150 fills half but reads
    // 75%.
    QTest::newRow("half") << 75.0 << 0.0 << 150.0 << 0.5 << "75%";
    QTest::newRow("maximum") << 150.0 << 0.0 << 150.0 << 0.0 << "150%";
    QTest::newRow("three digits") << 33.333 << 0.0 << 100.0 << 1 - 0.33333 << "33.3%";
    QTest::newRow("above") << 151.0 << 0.0 << 150.0 << 0.5 << "--%";
    QTest::newRow("below") << -1.0 << 0.0 << 150.0 << 0.5 << "--%";
    // The value lies within the limits, but a range of zero width would mean dividing by zero, so
    // it is treated like a value outside.
    QTest::newRow("empty range") << 10.0 << 10.0 << 10.0 << 0.5 << "--%";
    QTest::newRow("not a number") << kNaN << 0.0 << 150.0 << 0.5 << "--%";
}

void TstProgress::waterLevelAndText()
{
    QFETCH(double, value);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, level);
    QFETCH(QString, text);

    // A fixed tolerance also works where the expected level is 0, which a relative comparison
    // handles badly.
    QVERIFY(qAbs(CProgressWater::level(value, min, max) - level) < 1e-9);
    QCOMPARE(CProgressWater::valueText(value, min, max), text);
}

void TstProgress::waterFillsByValue()
{
    CProgressWater water;
    // A rectangle without a border lets column 10 hold water over the full height; the default
    // circle would cut it off.
    water.setStyle(CProgressWater::Rect);
    water.setBorderWidth(0);
    water.resize(120, 120);
    const QColor wave = water.waveColor();

    water.setValue(0);
    QCOMPARE(waterRows(KitPixels::render(&water), 10, wave), 0);
    water.setValue(150);
    QVERIFY(waterRows(KitPixels::render(&water), 10, wave) > 110);
    water.setValue(75);
    const int half = waterRows(KitPixels::render(&water), 10, wave);
    // The waves move the surface, so half of the 120 rows is accepted as anything between 41 and
    // 79.
    QVERIFY2(half > 40 && half < 80, qPrintable(QString::number(half)));
    water.setValue(400);   // outside: the water stands at half height
    const int outside = waterRows(KitPixels::render(&water), 10, wave);
    QVERIFY2(outside > 40 && outside < 80, qPrintable(QString::number(outside)));
}

void TstProgress::waterPhaseWraps()
{
    QCOMPARE(CProgressWater::nextPhase(0, 120), 0.6);
    // Each step adds 0.6. For a width of 120 the phase returns to 0 on passing 60, half the width:
    // 59.5 + 0.6 = 60.1 wraps, while 59.9 in the next line does not.
    QCOMPARE(CProgressWater::nextPhase(59.5, 120), 0.0);
    QCOMPARE(CProgressWater::nextPhase(59.3, 121), 59.9);

    CProgressWater water;
    water.resize(240, 120);
    QCOMPARE(water.phase(), 50.0);
    // Painting is what advances the phase, so one render moves it from 50 to 50.6.
    KitPixels::render(&water);
    QCOMPARE(water.phase(), 50.6);
    QCOMPARE(water.maxValue(), 150.0);
    QCOMPARE(water.style(), int(CProgressWater::Circle));
}

void TstProgress::screenshot()
{
    QWidget page;
    page.setStyleSheet(QStringLiteral("background-color: #1E3A66;"));
    auto *row = new QHBoxLayout(&page);
    // One value for each of the ring's three colours.
    for (double v : {45.0, 61.9, 100.5}) {
        auto *ring = new pBarWgt(&page);
        ring->setFixedSize(200, 200);
        ring->setValue(v);
        row->addWidget(ring);
    }
    const struct {
        int style;
        double value;
    } waters[] = {{CProgressWater::Circle, 60}, {CProgressWater::Rect, 120}, {CProgressWater::Ellipse, 200}};
    for (const auto &w : waters) {
        auto *water = new CProgressWater(&page);
        water->setFixedSize(200, 200);
        water->setStyle(w.style);
        water->setValue(w.value);
        water->setBgColor(QColor(QStringLiteral("#F5F5F5")));
        water->setInnerColor(QColor(QStringLiteral("#0C1D3C")));
        row->addWidget(water);
    }
    page.adjustSize();
    QVERIFY(KitPixels::saveArtifact(&page, QStringLiteral("kit_progress.png")));
}

QTEST_MAIN(TstProgress)
#include "tst_progress.moc"
