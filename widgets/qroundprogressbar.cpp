/*
 * Paints a value as a ring arc, a pie slice or a thin line with a percentage text in the middle.
 * Setters store their input and request repaints; paintEvent() then derives the geometry from the
 * width and draws the base, the value over it and the text last. The rules for colour, span, text
 * and text size are static functions that need no widget state. The stored value is either inside
 * the range or NaN, which stands for no reading.
 */
#include "qroundprogressbar.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

const QColor kRingColor(QStringLiteral("#BDD2E9"));
const QColor kDiscColor(QStringLiteral("#F5F5F5"));
const QColor kPieColor(QStringLiteral("#2F8DED"));
constexpr int kTextPixelSize = 18;

QFont valueFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    return font;
}

// Returns whether the member changed, so a setter repaints only for a new value.
template<typename T>
bool store(T &member, const T &value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

QRoundProgressBar::QRoundProgressBar(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void QRoundProgressBar::setRange(double min, double max)
{
    // Sorting the bounds also applies through setMinimum() and setMaximum(): on 0 to 100,
    // setMinimum(120) gives 100 to 120 and lifts a value of 40 to 100.
    m_min = qMin(min, max);
    m_max = qMax(min, max);
    if (!std::isnan(m_value))
        m_value = qBound(m_min, m_value, m_max);
    update();
}

void QRoundProgressBar::setMinimum(double value)
{
    setRange(value, m_max);
}

void QRoundProgressBar::setMaximum(double value)
{
    setRange(m_min, value);
}

void QRoundProgressBar::setValue(double value)
{
    // NaN cannot be clamped: it is kept and drawn as no reading.
    const double stored = std::isnan(value) ? value : qBound(m_min, value, m_max);
    // NaN never equals itself, so the second test is what stops a repeated NaN from repainting
    // each time.
    if (stored == m_value || (std::isnan(stored) && std::isnan(m_value)))
        return;
    m_value = stored;
    update();
}

void QRoundProgressBar::setValue(int value)
{
    setValue(double(value));
}

void QRoundProgressBar::setDataValid(bool valid)
{
    if (store(m_valid, valid))
        update();
}

void QRoundProgressBar::setLoadColorMode(int on)
{
    if (store(m_loadColorMode, on))
        update();
}

void QRoundProgressBar::setDecimals(int decimals)
{
    if (decimals >= 0 && store(m_decimals, decimals))
        update();
}

void QRoundProgressBar::setBarStyle(int style)
{
    if (store(m_barStyle, style))
        update();
}

void QRoundProgressBar::setStartAngle(double degrees)
{
    if (store(m_startAngle, degrees))
        update();
}

void QRoundProgressBar::setOutlinePenWidth(double width)
{
    if (store(m_outlinePenWidth, width))
        update();
}

void QRoundProgressBar::setDataPenWidth(double width)
{
    if (store(m_dataPenWidth, width))
        update();
}

QColor QRoundProgressBar::loadColor(double value)
{
    if (value >= 60 && value <= 100)
        return QColor(QStringLiteral("#FFE175"));
    if (value > 100)
        return QColor(QStringLiteral("#fc5328"));
    return QColor(QStringLiteral("#6BAF63"));
}

int QRoundProgressBar::arcSpan(double value, double min, double max)
{
    // Written as !(max > min) so that a NaN bound is caught too, along with an empty range that
    // would divide by zero.
    if (std::isnan(value) || !(max > min))
        return 0;
    // Measured from the minimum, so a range that does not start at 0 still fills once.
    const double degrees = 360.0 / (max - min) * (qBound(min, value, max) - min);
    // Qt counts arcs in sixteenths of a degree, negative being clockwise: 75 on 0 to 150 is 180
    // degrees, so -2880.
    return int(-16 * degrees);
}

QString QRoundProgressBar::valueText(double value, int decimals, bool valid)
{
    if (!valid || std::isnan(value))
        return QStringLiteral("- -");
    // The number is the value itself, not its share of the range: 75 on 0 to 150 reads 75.0% at
    // one decimal, though the arc is half full.
    return QString::number(value, 'f', decimals) + QLatin1Char('%');
}

QString QRoundProgressBar::valueText() const
{
    return valueText(m_value, m_decimals, m_valid);
}

int QRoundProgressBar::textPixelSize(double w, const QString &widest)
{
    // The free middle: inside the rim (26 px pen) and the value arc (16 px pen, 9 px further in).
    const double radius = 0.35 * w - 17;
    // Tries sizes from 18 downwards until the text fits; 1 is the floor even when nothing does, as
    // when a very small ring makes the radius negative.
    for (int size = kTextPixelSize; size > 1; --size) {
        const QFontMetricsF fm(valueFont(size));
        // The ink where a centred text puts it, measured from the ring's centre.
        const QRectF ink = fm.tightBoundingRect(widest).translated(-fm.horizontalAdvance(widest) / 2,
                                                                    fm.ascent() - fm.height() / 2);
        // x and y are the ink's greatest reach from the centre, so their hypotenuse bounds its
        // farthest corner; one pixel is kept free.
        const double x = qMax(-ink.left(), ink.right());
        const double y = qMax(-ink.top(), ink.bottom());
        if (std::hypot(x, y) <= radius - 1)
            return size;
    }
    return 1;
}

void QRoundProgressBar::paintEvent(QPaintEvent *)
{
    // Only the width counts: the drawing is a square at the top left, whatever the height.
    const double w = width();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF base(0, 0, w, w);

    // Only the ring is drawn with inner: at a width of 200 it is 140 across and starts 30 in.
    double diameter = 0;
    if (m_barStyle == StyleLine)
        diameter = w - m_outlinePenWidth;
    else if (m_barStyle != StylePie)
        diameter = 0.7 * w;
    const double delta = (w - diameter) * 0.5;
    const QRectF inner(delta, delta, diameter, diameter);

    drawBase(painter, base, inner);
    if (m_value != m_min && !std::isnan(m_value))
        drawValue(painter, base, inner);

    // One size for every value of the range: the text does not jump as the load changes.
    const int size = m_barStyle != StylePie && m_barStyle != StyleLine
                         ? textPixelSize(w, valueText(m_max, m_decimals, true))
                         : kTextPixelSize;
    painter.setFont(valueFont(size));
    painter.setPen(Qt::black);
    painter.drawText(base, Qt::AlignCenter, valueText());
}

void QRoundProgressBar::drawBase(QPainter &painter, const QRectF &base, const QRectF &inner) const
{
    switch (m_barStyle) {
    case StylePie:
        painter.setPen(QPen(QBrush(Qt::white), m_outlinePenWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(QColor(QStringLiteral("#DEE3E7")));
        painter.drawEllipse(base);
        break;
    case StyleLine: {
        // The pen straddles its path, so an inset of half its width keeps the outline inside the
        // widget.
        const double half = m_outlinePenWidth / 2;
        painter.setPen(QPen(QBrush(Qt::white), m_outlinePenWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(base.adjusted(half, half, -half, -half));
        break;
    }
    default: {
        // Any other style is drawn as the ring.
        QPainterPath disc;
        disc.setFillRule(Qt::OddEvenFill);
        disc.addEllipse(inner);
        const QColor rim(m_loadColorMode ? QStringLiteral("#0C1D3C") : QStringLiteral("#87AFD4"));
        painter.setPen(QPen(rim, 26));
        painter.setBrush(kDiscColor);
        painter.drawPath(disc);
        // In load mode a full track lies under the value arc; -5760 is one clockwise turn, 360
        // times 16.
        if (m_loadColorMode) {
            painter.setPen(QPen(QBrush(kRingColor), 16, Qt::SolidLine, Qt::SquareCap));
            painter.setBrush(Qt::NoBrush);
            painter.drawArc(inner, int(16 * m_startAngle), -5760);
        }
        break;
    }
    }
}

void QRoundProgressBar::drawValue(QPainter &painter, const QRectF &base, const QRectF &inner) const
{
    const int start = int(16 * m_startAngle);
    const int span = arcSpan(m_value, m_min, m_max);
    painter.setBrush(Qt::NoBrush);
    switch (m_barStyle) {
    case StylePie: {
        QPainterPath pie;
        pie.setFillRule(Qt::WindingFill);
        pie.moveTo(base.center());
        // arcTo() takes degrees, not sixteenths, hence the division.
        pie.arcTo(base, m_startAngle, span / 16.0);
        pie.lineTo(base.center());
        painter.setPen(QPen(QBrush(kPieColor), m_dataPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(kPieColor);
        painter.drawPath(pie);
        break;
    }
    case StyleLine:
        painter.setPen(QPen(kPieColor, 1));
        painter.drawArc(base, start, span);
        break;
    default:
        // Without load colours the arc follows the middle of the rim and m_valid affects only the
        // text; in load mode invalid data leaves the track empty.
        if (!m_loadColorMode) {
            painter.setPen(QPen(QBrush(kRingColor), 16, Qt::SolidLine, Qt::SquareCap));
            painter.drawArc(inner, start, span);
        } else if (m_valid) {
            painter.setPen(QPen(QBrush(loadColor(m_value)), 16, Qt::SolidLine, Qt::FlatCap));
            // The uneven inset makes the arc's radius 9 px smaller and moves its centre 1 px up
            // and left; the flat caps end it exactly at the span.
            painter.drawArc(inner.adjusted(8, 8, -10, -10), start, span);
        }
        break;
    }
}
