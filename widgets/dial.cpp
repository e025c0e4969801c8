/*
 * Paints a half-circle gauge: a grey band with ticks, a green band and a needle up to the current
 * value, and the value as text. The setters store state and the static functions turn value and
 * range into arc, angle and text, with drawsValue as the common test for a drawable value.
 * paintEvent combines them in a coordinate system where the widget's shorter side is 100 units, so
 * the sizes in it are not pixels.
 */
#include "dial.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <cmath>

namespace {

const QColor kBandColor(QStringLiteral("#BDD2E9"));
const QColor kValueBandColor(QStringLiteral("#20aa08"));
const QColor kTickColor(QStringLiteral("#D6D6D6"));
const QColor kNeedlePen(QStringLiteral("#6BAF63"));
// In the scaled units of paintEvent: centre (0, -2), radius 55. With a pen of 10 the bands cover
// radius 50 to 60, outside the ticks, which end at 46.
const QRectF kBandRect(-55, -57, 110, 110);

double clamped(double value, double minValue, double maxValue)
{
    // qBound needs minValue <= maxValue, so callers check drawsValue first.
    return qBound(minValue, value, maxValue);
}

} // namespace

Dial::Dial(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void Dial::setRange(int minValue, int maxValue)
{
    // A bound that differs from the stored one is corrected before it is kept: from 10 to 100, a
    // call with -5 and 0 gives 0 to 360. The order of the two bounds is not checked here;
    // drawsValue rejects a reversed range when painting.
    if (double(minValue) != m_minValue)
        m_minValue = qMax(minValue, 0);
    if (double(maxValue) != m_maxValue)
        m_maxValue = maxValue < 1 ? 360 : maxValue;
    update();
}

void Dial::setValue(double value)
{
    // NaN never equals itself; storing it once is enough.
    if (value == m_value || (std::isnan(value) && std::isnan(m_value)))
        return;
    m_value = value;
    update();
}

void Dial::setValue(int value)
{
    // Shares the unchanged-value check of the double overload.
    setValue(double(value));
}

void Dial::setDataValid(bool valid)
{
    if (valid == m_valid)
        return;
    m_valid = valid;
    update();
}

void Dial::setUnit(const QString &unit)
{
    m_unit = unit;
}

void Dial::setTitle(const QString &text)
{
    m_title = text;
    update();
}

namespace {

// Tells the setters whether the member changed, so that setting the same value again causes no
// repaint.
template<typename T>
bool store(T &member, const T &value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

void Dial::setMinValue(double value)
{
    if (store(m_minValue, value))
        update();
}

void Dial::setMaxValue(double value)
{
    if (store(m_maxValue, value))
        update();
}

void Dial::setPrecision(int precision)
{
    if (store(m_precision, precision))
        update();
}

void Dial::setScaleMajor(int scaleMajor)
{
    if (store(m_scaleMajor, scaleMajor))
        update();
}

void Dial::setScaleMinor(int scaleMinor)
{
    if (store(m_scaleMinor, scaleMinor))
        update();
}

void Dial::setStartAngle(int startAngle)
{
    if (store(m_startAngle, startAngle))
        update();
}

void Dial::setEndAngle(int endAngle)
{
    if (store(m_endAngle, endAngle))
        update();
}

void Dial::setScaleColor(const QColor &color)
{
    if (store(m_scaleColor, color))
        update();
}

void Dial::setPointerColor(const QColor &color)
{
    if (store(m_pointerColor, color))
        update();
}

void Dial::setTextColor(const QColor &color)
{
    if (store(m_textColor, color))
        update();
}

// An infinite value passes: valueBand and needleAngle clamp it to an end of the range, and
// valueText rejects it as out of range.
bool Dial::drawsValue(double value, double minValue, double maxValue)
{
    // An empty range would divide by zero, NaN would become an undefined integer angle.
    return !std::isnan(value) && std::isfinite(minValue) && std::isfinite(maxValue)
        && maxValue > minValue;
}

Dial::Arc Dial::valueBand(double value, double minValue, double maxValue)
{
    if (!drawsValue(value, minValue, maxValue))
        return {};
    // drawArc counts sixteenths of a degree anticlockwise from three o'clock, so 2880 is the left
    // end. For 25 in 0 to 100, t is 4, start 2160 (135 degrees) and span 720 (45 degrees): the
    // band grows clockwise from the left.
    const double t = 16 * (clamped(value, minValue, maxValue) - minValue) / (maxValue - minValue);
    Arc arc;
    arc.start = int((16 - t) * 180);
    arc.span = int(2880 - (16 - t) * 180);
    return arc;
}

// The needle is drawn pointing down and turned clockwise, so 90 is left and 180 is up. endAngle is
// the part of the full turn left unused after the maximum. With 90 and 90, the value 25 in 0 to
// 100 gives 90 + 25 * 180 / 100 = 135, which meets the end of the value band.
double Dial::needleAngle(double value, double minValue, double maxValue, int startAngle, int endAngle)
{
    if (!drawsValue(value, minValue, maxValue))
        return startAngle;
    return startAngle
        + (clamped(value, minValue, maxValue) - minValue) * (360.0 - startAngle - endAngle)
        / (maxValue - minValue);
}

int Dial::tickCount(int scaleMajor, int scaleMinor)
{
    // Widened before multiplying so that large settings cannot overflow int. 10 by 5 gives 50
    // divisions and 51 ticks, as both ends have one; the cap bounds the painting loop.
    const long long divisions = static_cast<long long>(scaleMajor) * scaleMinor;
    return divisions < 0 ? 0 : int(qMin(divisions + 1, 3601LL));
}

QString Dial::valueText(double value, double minValue, double maxValue, int precision,
                        const QString &unit, bool valid)
{
    if (!valid)
        return QStringLiteral("- -");
    // An out-of-range value loses only its number: 120 in 0 to 100 still draws a full band and the
    // needle at its end.
    if (!drawsValue(value, minValue, maxValue) || value < minValue || value > maxValue)
        return QStringLiteral("--");
    return QStringLiteral("%1 %2").arg(QString::number(value, 'f', precision), unit);
}

QString Dial::valueText() const
{
    return valueText(m_value, m_minValue, m_maxValue, m_precision, m_unit, m_valid);
}

void Dial::paintEvent(QPaintEvent *)
{
    const int side = qMin(width(), height());
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Translation comes before scaling, so the offset is in widget pixels; it puts the hub below
    // the middle, leaving room for the upper half circle.
    painter.translate(width() * 0.5, height() / 1.6);
    painter.scale(side / 100.0, side / 100.0);

    painter.setPen(QPen(kBandColor, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawArc(kBandRect, 0, 2880);

    const int ticks = tickCount(m_scaleMajor, m_scaleMinor);
    if (ticks > 0) {
        painter.save();
        // Turns the downward tick to the left end. The rotations then add up, 3.6 degrees each for
        // 51 ticks, until restore() undoes them for the needle.
        painter.rotate(90);
        const double step = ticks > 1 ? 180.0 / (ticks - 1) : 0;
        painter.setPen(QPen(kTickColor, 1.0, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < ticks; ++i) {
            painter.drawLine(QPointF(0, 42), QPointF(0, 46));
            painter.rotate(step);
        }
        painter.restore();
    }

    if (m_valid && drawsValue(m_value, m_minValue, m_maxValue)) {
        const Arc band = valueBand(m_value, m_minValue, m_maxValue);
        painter.setPen(QPen(kValueBandColor, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawArc(kBandRect, band.start, band.span);

        painter.save();
        painter.setPen(QPen(QBrush(kNeedlePen), 1, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
        painter.setBrush(m_pointerColor);
        painter.rotate(needleAngle(m_value, m_minValue, m_maxValue, m_startAngle, m_endAngle));
        const QPolygonF needle(QVector<QPointF>{{-1, 1}, {1, 1}, {0, 33}});
        painter.drawConvexPolygon(needle);
        painter.drawEllipse(QRect(-5, -4, 10, 10));
        painter.restore();

        painter.save();
        painter.setPen(Qt::white);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(-2, -2, 4, 4));
        painter.restore();
    }

    painter.save();
    QFont font;
    QRectF valueRect(-80, -60, 160, 160);
    if (!m_title.isEmpty()) {
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(QColor(QStringLiteral("#000000")));
        painter.drawText(QRectF(-80, -65, 160, 160), Qt::AlignCenter, m_title);
        // Moves the value's centre from y 20 to 30, clear of the title centred at 15.
        valueRect = QRectF(-80, -50, 160, 160);
    }
    font.setPixelSize(13);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(m_textColor);
    painter.drawText(valueRect, Qt::AlignCenter, valueText());
    painter.restore();
}
