/*
 * Checks a half-circle dial and a round progress ring at three levels. Static functions are
 * compared as plain numbers and texts, then the widgets are rendered to an image and single pixels
 * are compared with the expected colours, and last the paint events are counted to see that
 * setting an unchanged value costs nothing. The limits are set before the value, since the ring
 * clamps a value when it is stored. The screenshots test only saves pictures to look at.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>
#include <limits>

#include "dial.h"
#include "kitpixels.h"
#include "qroundprogressbar.h"
#include "textfit.h"

namespace {

// Expected colours: the dial's grey band and its value band, the ring's three load colours, and
// the disc beneath the ring's arc. Painted pixels are matched with KitPixels::near instead of
// exactly.
const QColor kBand(QStringLiteral("#BDD2E9"));
const QColor kValueBand(QStringLiteral("#20aa08"));
const QColor kGreen(QStringLiteral("#6BAF63"));
const QColor kYellow(QStringLiteral("#FFE175"));
const QColor kRed(QStringLiteral("#fc5328"));
const QColor kDisc(QStringLiteral("#F5F5F5"));
// NaN compares false with everything, so a plain check against both limits does not catch it; the
// gauges have to handle it on purpose.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // Owned by the widget it watches, so it is created with new in the tests and never deleted
    // there.
    explicit PaintCounter(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // The event is passed on, so the widget still paints as usual.
        return false;
    }
};

// A point on the dial's band, at the given angle counter-clockwise from 3 o'clock, for a
// gauge 260 x 200 (origin 130, 125; 2 pixels a unit; band centre 0, -2; radius 55).
QPoint bandPoint(double degrees)
{
    const double rad = degrees * M_PI / 180;
    // Radius 55 and centre -2 in pixels: 110 and 125 - 4 = 121. The sine is subtracted because y
    // grows downwards. For 135 degrees this gives (52, 43).
    return QPoint(qRound(130 + 110 * std::cos(rad)), qRound(121 - 110 * std::sin(rad)));
}

} // namespace

class TstGauges : public QObject
{
    Q_OBJECT

private slots:
    void dialRange_data();
    void dialRange();
    void dialValueText_data();
    void dialValueText();
    void dialBandAndNeedle_data();
    void dialBandAndNeedle();
    void dialTicks_data();
    void dialTicks();
    void dialPaintsBandByValue_data();
    void dialPaintsBandByValue();
    void dialRepaintsOnlyOnChange();
    void ringLoadColours_data();
    void ringLoadColours();
    void ringRangeAndArc_data();
    void ringRangeAndArc();
    void ringPaintsLoadColour_data();
    void ringPaintsLoadColour();
    void ringRepaintsOnlyOnChange();
    void ringTextInsideTheRing_data();
    void ringTextInsideTheRing();
    void screenshots();
};

void TstGauges::dialRange_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<double>("wantMin");
    QTest::addColumn<double>("wantMax");

    // A maximum of 0 or less cannot span a scale and gives the 360 of a new dial; a negative
    // minimum becomes 0.
    QTest::newRow("negative minimum, zero maximum") << -10 << 0 << 0.0 << 360.0;
    QTest::newRow("plain range") << 5 << 200 << 5.0 << 200.0;
    QTest::newRow("gauge of a 230 V reference") << 0 << 345 << 0.0 << 345.0;
    // The smallest whole maximum above 0 has to pass unchanged.
    QTest::newRow("maximum 1 is kept") << 0 << 1 << 0.0 << 1.0;
    QTest::newRow("negative maximum") << 0 << -5 << 0.0 << 360.0;
}

void TstGauges::dialRange()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(double, wantMin);
    QFETCH(double, wantMax);

    Dial dial;
    // The range of a new dial, checked before setRange so that the defaults are covered as well.
    QCOMPARE(dial.getMinValue(), 0.0);
    QCOMPARE(dial.getMaxValue(), 360.0);
    dial.setRange(min, max);
    QCOMPARE(dial.getMinValue(), wantMin);
    QCOMPARE(dial.getMaxValue(), wantMax);
}

void TstGauges::dialValueText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("text");

    // The blank before the unit is there even when the unit is empty.
    QTest::newRow("new gauge") << 0.0 << 0.0 << 360.0 << 1 << "" << true << "0.0 ";
    QTest::newRow("rounded with unit") << 230.46 << 0.0 << 345.0 << 1 << "V" << true << "230.5 V";
    QTest::newRow("at the maximum") << 345.0 << 0.0 << 345.0 << 1 << "V" << true << "345.0 V";
    // Out of range gives "--", while data that is not valid gives "- -" with a blank. When both
    // apply, validity decides, as the row with 999.0 shows.
    QTest::newRow("above the maximum") << 345.1 << 0.0 << 345.0 << 1 << "V" << true << "--";
    QTest::newRow("below the minimum") << 4.0 << 5.0 << 200.0 << 1 << "A" << true << "--";
    QTest::newRow("not a number") << kNaN << 0.0 << 360.0 << 1 << "V" << true << "--";
    QTest::newRow("not valid") << 230.0 << 0.0 << 345.0 << 1 << "V" << false << "- -";
    QTest::newRow("not valid beats out of range") << 999.0 << 0.0 << 345.0 << 1 << "V" << false << "- -";
    // The value equals both limits, yet a range without width has no place for it, so being inside
    // the limits is not enough.
    QTest::newRow("empty range") << 50.0 << 50.0 << 50.0 << 1 << "Hz" << true << "--";
    QTest::newRow("two decimals") << 49.987 << 0.0 << 70.0 << 2 << "Hz" << true << "49.99 Hz";
}

void TstGauges::dialValueText()
{
    QFETCH(double, value);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, precision);
    QFETCH(QString, unit);
    QFETCH(bool, valid);
    QFETCH(QString, text);

    QCOMPARE(Dial::valueText(value, min, max, precision, unit, valid), text);

    // The same through the widget's own setters.
    Dial dial;
    // The same row runs through the instance, so the setters and the static function cannot drift
    // apart.
    dial.setMinValue(min);
    dial.setMaxValue(max);
    dial.setPrecision(precision);
    dial.setUnit(unit);
    dial.setValue(value);
    dial.setDataValid(valid);
    QCOMPARE(dial.valueText(), text);
}

void TstGauges::dialBandAndNeedle_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("draws");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("span");
    QTest::addColumn<double>("needle");

    // Band angles are in sixteenths of a degree, as QPainter takes them, so the half circle is 180
    // * 16 = 2880. The band starts at 9 o'clock and grows clockwise, which makes start = 2880 -
    // span.
    QTest::newRow("at the minimum") << 0.0 << 0.0 << 360.0 << true << 2880 << 0 << 90.0;
    QTest::newRow("half way") << 180.0 << 0.0 << 360.0 << true << 1440 << 1440 << 180.0;
    QTest::newRow("full scale") << 360.0 << 0.0 << 360.0 << true << 0 << 2880 << 270.0;
    // (53.75 - 5) / (200 - 5) is 0.25, so the span is 720, the start 2880 - 720 = 2160 and the
    // needle 90 + 0.25 * 180 = 135.
    QTest::newRow("a quarter from 5") << 53.75 << 5.0 << 200.0 << true << 2160 << 720 << 135.0;
    // Such a value has to be limited before it becomes an int angle, since the conversion of a
    // double that large is undefined. The drawing stops at the end of the scale although the text
    // says "--".
    QTest::newRow("above is drawn at the end") << 1e300 << 0.0 << 360.0 << true << 0 << 2880 << 270.0;
    QTest::newRow("below is drawn at the start") << -1e300 << 0.0 << 360.0 << true << 2880 << 0 << 90.0;
    // With nothing to draw, the band is empty and the needle rests at its start of 90.
    QTest::newRow("not a number draws nothing") << kNaN << 0.0 << 360.0 << false << 0 << 0 << 90.0;
    QTest::newRow("empty range draws nothing") << 50.0 << 50.0 << 50.0 << false << 0 << 0 << 90.0;
    QTest::newRow("inverted range draws nothing") << 50.0 << 100.0 << 0.0 << false << 0 << 0 << 90.0;
}

void TstGauges::dialBandAndNeedle()
{
    QFETCH(double, value);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, draws);
    QFETCH(int, start);
    QFETCH(int, span);
    QFETCH(double, needle);

    QCOMPARE(Dial::drawsValue(value, min, max), draws);
    const Dial::Arc band = Dial::valueBand(value, min, max);
    QCOMPARE(band.start, start);
    QCOMPARE(band.span, span);
    // With these last two arguments the needle runs from 90 at the minimum to 270 at the maximum.
    QCOMPARE(Dial::needleAngle(value, min, max, 90, 90), needle);
}

void TstGauges::dialTicks_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("ticks");

    // Major steps times minor steps, plus one for the closing tick: 5 * 4 + 1 = 21. With either at
    // 0 a single tick is left, and a negative result, -1 * 4 + 1 = -3, is raised to 0 so that it
    // cannot be used as a count.
    QTest::newRow("default 5 x 4") << 5 << 4 << 21;
    QTest::newRow("major 0") << 0 << 4 << 1;
    QTest::newRow("minor 0") << 5 << 0 << 1;
    QTest::newRow("negative") << -1 << 4 << 0;
}

void TstGauges::dialTicks()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, ticks);
    QCOMPARE(Dial::tickCount(major, minor), ticks);
}

void TstGauges::dialPaintsBandByValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QColor>("at1030");
    QTest::addColumn<QColor>("at0130");

    // 172.5 is half of 345, so the value band covers the left half only: it passes the point at
    // half past ten and stops before the one at half past one.
    QTest::newRow("half way") << 172.5 << true << kValueBand << kBand;
    QTest::newRow("above the range fills the band") << 500.0 << true << kValueBand << kValueBand;
    QTest::newRow("not valid keeps only the grey band") << 172.5 << false << kBand << kBand;
    QTest::newRow("not a number keeps only the grey band") << kNaN << true << kBand << kBand;
}

void TstGauges::dialPaintsBandByValue()
{
    QFETCH(double, value);
    QFETCH(bool, valid);
    QFETCH(QColor, at1030);
    QFETCH(QColor, at0130);

    Dial dial;
    dial.resize(260, 200);
    dial.setRange(0, 345);
    dial.setValue(value);
    dial.setDataValid(valid);
    const QImage image = KitPixels::render(&dial);
    // The column names are clock positions: 135 degrees is half past ten, 45 degrees is half past
    // one.
    QVERIFY2(KitPixels::near(image.pixelColor(bandPoint(135)), at1030),
             qPrintable(image.pixelColor(bandPoint(135)).name()));
    QVERIFY2(KitPixels::near(image.pixelColor(bandPoint(45)), at0130),
             qPrintable(image.pixelColor(bandPoint(45)).name()));
    // Nothing fills the background.
    QCOMPARE(image.pixelColor(2, 198).alpha(), 0);
}

void TstGauges::dialRepaintsOnlyOnChange()
{
    Dial dial;
    dial.resize(100, 80);
    dial.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dial));
    auto *counter = new PaintCounter(&dial);
    // Showing the dial leaves paint events behind; they are handled here so that the count starts
    // from a quiet widget.
    QCoreApplication::processEvents();
    counter->paints = 0;

    // None of these three calls may cause a paint; the new value further down must cause exactly
    // one.
    dial.setValue(0);
    dial.setDataValid(true);
    dial.setUnit(QStringLiteral("V"));
    QCoreApplication::processEvents();
    QCOMPARE(counter->paints, 0);

    dial.setValue(12.5);
    QCoreApplication::processEvents();
    QCOMPARE(counter->paints, 1);
    QCOMPARE(dial.valueText(), QStringLiteral("12.5 V"));
}

void TstGauges::ringLoadColours_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stored");

    // Green up to but not including 60, yellow from 60 to 100 with both ends, red above 100.
    QTest::newRow("0") << 0.0 << true << kGreen << "0.0%" << 0.0;
    QTest::newRow("59.9") << 59.9 << true << kGreen << "59.9%" << 59.9;
    QTest::newRow("60") << 60.0 << true << kYellow << "60.0%" << 60.0;
    QTest::newRow("100") << 100.0 << true << kYellow << "100.0%" << 100.0;
    QTest::newRow("100.1") << 100.1 << true << kRed << "100.1%" << 100.1;
    // The clamp changes the stored value itself, so text and colour follow 150 and not 200.
    QTest::newRow("200 is clamped to 150") << 200.0 << true << kRed << "150.0%" << 150.0;
    QTest::newRow("below the range is clamped to 0") << -5.0 << true << kGreen << "0.0%" << 0.0;
    // Losing validity replaces the text only. The value is kept, ready to be shown again once the
    // data is valid.
    QTest::newRow("not valid") << 75.0 << false << kYellow << "- -" << 75.0;
}

void TstGauges::ringLoadColours()
{
    QFETCH(double, value);
    QFETCH(bool, valid);
    QFETCH(QColor, colour);
    QFETCH(QString, text);
    QFETCH(double, stored);

    QRoundProgressBar ring;
    // Has to come before setValue: a new ring ends at 100, so 150 would be stored as 100.
    ring.setRange(0, 150);
    ring.setLoadColorMode(1);
    ring.setValue(value);
    ring.setDataValid(valid);
    QCOMPARE(ring.value(), stored);
    // The colour is looked up from the number alone and does not know about validity; the painted
    // result is checked in ringPaintsLoadColour.
    QCOMPARE(QRoundProgressBar::loadColor(ring.value()), colour);
    QCOMPARE(ring.valueText(), text);
}

void TstGauges::ringRangeAndArc_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("span");

    // Sixteenths of a degree again, negative because the arc runs clockwise: 75 / 150 * 5760 =
    // 2880, half a circle.
    QTest::newRow("half of 0 to 150") << 0.0 << 150.0 << 75.0 << 75.0 << -2880;
    QTest::newRow("full circle") << 0.0 << 150.0 << 150.0 << 150.0 << -5760;
    // Limits given the wrong way round are put in order instead of being refused.
    QTest::newRow("swapped limits") << 150.0 << 0.0 << 75.0 << 75.0 << -2880;
    // The fill is measured from the minimum: (150 - 50) / (150 - 50) is one turn. Dividing 150 by
    // the width of 100 would give one and a half.
    QTest::newRow("range from 50 fills once") << 50.0 << 150.0 << 150.0 << 150.0 << -5760;
    // Here 30 is clamped to 20, and the arc has to be 0 instead of a division by the zero width.
    QTest::newRow("empty range") << 20.0 << 20.0 << 30.0 << 20.0 << 0;
}

void TstGauges::ringRangeAndArc()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, value);
    QFETCH(double, stored);
    QFETCH(int, span);

    QRoundProgressBar ring;
    // The limits of a new ring, which differ from the 0 to 360 of the dial.
    QCOMPARE(ring.minimum(), 0.0);
    QCOMPARE(ring.maximum(), 100.0);
    ring.setRange(from, to);
    QCOMPARE(ring.minimum(), qMin(from, to));
    QCOMPARE(ring.maximum(), qMax(from, to));
    ring.setValue(value);
    QCOMPARE(ring.value(), stored);
    QCOMPARE(QRoundProgressBar::arcSpan(ring.value(), ring.minimum(), ring.maximum()), span);
    // A value that is not a number has to give an empty arc, even on a normal range.
    QCOMPARE(QRoundProgressBar::arcSpan(kNaN, 0, 150), 0);
}

void TstGauges::ringPaintsLoadColour_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QColor>("at3");

    // The pixel read is at 3 o'clock. A value of 50 sweeps 50 / 150 * 360 = 120 degrees and covers
    // it, while 30 sweeps 72 and stops short, so the disc shows there.
    QTest::newRow("green") << 50.0 << true << kGreen;
    QTest::newRow("yellow") << 75.0 << true << kYellow;
    QTest::newRow("red") << 120.0 << true << kRed;
    // 120 would be red; without valid data the arc is left out altogether.
    QTest::newRow("not valid shows the disc") << 120.0 << false << kDisc;
    QTest::newRow("short of 3 o'clock") << 30.0 << true << kDisc;
}

void TstGauges::ringPaintsLoadColour()
{
    QFETCH(double, value);
    QFETCH(bool, valid);
    QFETCH(QColor, at3);

    // 200 wide: the value arc's middle runs at radius 61 about (100, 100); at radius 55 nothing
    // but the value arc covers the disc.
    QRoundProgressBar ring;
    // Higher than wide on purpose: the ring uses the upper 200 x 200 square, and the check at y =
    // 230 looks into the strip left over.
    ring.resize(200, 260);
    ring.setRange(0, 150);
    ring.setLoadColorMode(1);
    ring.setValue(value);
    ring.setDataValid(valid);
    const QImage image = KitPixels::render(&ring);
    // 55 pixels to the right of the centre (100, 100), inside the value arc.
    QVERIFY2(KitPixels::near(image.pixelColor(155, 100), at3), qPrintable(image.pixelColor(155, 100).name()));
    // The square of the width is painted, the strip below it is not.
    QCOMPARE(image.pixelColor(100, 230).alpha(), 0);
}

void TstGauges::ringRepaintsOnlyOnChange()
{
    QRoundProgressBar ring;
    ring.resize(120, 120);
    // Everything is set up before the ring is shown, so the calls repeated below bring nothing
    // new.
    ring.setRange(0, 150);
    ring.setLoadColorMode(1);
    ring.setValue(42.0);
    ring.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ring));
    auto *counter = new PaintCounter(&ring);
    QCoreApplication::processEvents();
    counter->paints = 0;

    // The same value, mode and validity again: no paint may follow.
    ring.setValue(42.0);
    ring.setLoadColorMode(1);
    ring.setDataValid(true);
    QCoreApplication::processEvents();
    QCOMPARE(counter->paints, 0);

    ring.setValue(43.0);
    QCoreApplication::processEvents();
    QCOMPARE(counter->paints, 1);
}

// Fails only if a picture cannot be saved; what the pictures show is not compared.
void TstGauges::screenshots()
{
    QWidget dials;
    dials.setStyleSheet(QStringLiteral("background-color: #F5F5F5;"));
    auto *dialRow = new QHBoxLayout(&dials);
    const struct {
        double value;
        // One dial inside its range, one above the maximum of 345 and one without valid data.
        bool valid;
    } dialCases[] = {{230.46, true}, {400.0, true}, {230.0, false}};
    for (const auto &c : dialCases) {
        auto *dial = new Dial(&dials);
        dial->setFixedSize(260, 200);
        dial->setRange(0, 345);
        dial->setUnit(QStringLiteral("V"));
        dial->setValue(c.value);
        dial->setDataValid(c.valid);
        dialRow->addWidget(dial);
    }
    // The window is never shown, so it has to be given the size its layout asks for before it is
    // saved.
    dials.adjustSize();
    QVERIFY(KitPixels::saveArtifact(&dials, QStringLiteral("kit_dial.png")));

    QWidget rings;
    rings.setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
    auto *ringRow = new QHBoxLayout(&rings);
    // One ring for each look: green, yellow, clamped to 150 in red, and not valid.
    for (const auto &c : {std::make_pair(45.5, true), std::make_pair(80.0, true),
                          std::make_pair(200.0, true), std::make_pair(80.0, false)}) {
        auto *ring = new QRoundProgressBar(&rings);
        ring->setFixedSize(180, 180);
        ring->setRange(0, 150);
        ring->setLoadColorMode(1);
        ring->setValue(c.first);
        ring->setDataValid(c.second);
        ringRow->addWidget(ring);
    }
    rings.adjustSize();
    QVERIFY(KitPixels::saveArtifact(&rings, QStringLiteral("kit_ring.png")));

    // The overview's 120 px rings at the loads where the text is widest.
    QWidget small;
    small.setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
    auto *smallRow = new QHBoxLayout(&small);
    for (double value : {0.0, 52.2, 105.3, 150.0}) {
        auto *ring = new QRoundProgressBar(&small);
        ring->setFixedSize(120, 120);
        ring->setRange(0, 150);
        ring->setLoadColorMode(1);
        ring->setValue(value);
        smallRow->addWidget(ring);
    }
    small.adjustSize();
    QVERIFY(KitPixels::saveArtifact(&small, QStringLiteral("kit_ring_120.png")));
}

void TstGauges::ringTextInsideTheRing_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<double>("value");
    // The overview's small rings and the data page's large one, over the whole load range.
    for (int side : {120, 150}) {
        // Row names are built from the numbers, such as "120 px, 8.8 %", so a failure names its
        // size and load. The values run from four characters, "0.0%", to six, "150.0%".
        for (double value : {0.0, 8.8, 52.2, 100.0, 105.3, 150.0})
            QTest::addRow("%d px, %.1f %%", side, value) << side << value;
    }
}

void TstGauges::ringTextInsideTheRing()
{
    QFETCH(int, side);
    QFETCH(double, value);
    QRoundProgressBar ring;
    ring.setFixedSize(side, side);
    ring.setRange(0, 150);
    ring.setLoadColorMode(1);
    ring.setValue(value);
    // Neither the rim nor the light ring nor the value arc runs through the text.
    QCOMPARE(clippedTexts(&ring), QStringList());
}

QTEST_MAIN(TstGauges)
#include "tst_gauges.moc"
