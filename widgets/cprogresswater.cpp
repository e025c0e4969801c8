/*
 * Paints a water level whose surface is made of two sine curves. A timer asks for a repaint every
 * 800 ms, and paintEvent advances the phase before it draws, so a repaint for a new value moves
 * the waves too. Level, phase and text come from static functions that touch no widget state,
 * while the chosen style supplies the outline to which both waves are clipped.
 */
#include "cprogresswater.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>
#include <cmath>

CProgressWater::CProgressWater(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_timerId = startTimer(800, Qt::CoarseTimer);
}

void CProgressWater::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

double CProgressWater::level(double value, double minValue, double maxValue)
{
    // An empty range would divide by zero.
    if (!(maxValue > minValue))
        return 0.5;
    // Measured from the top because y grows downwards: 30 in 0 to 150 gives 1 - 0.2 = 0.8, so the
    // water begins four fifths of the way down.
    const double p = 1 - (value - minValue) / (maxValue - minValue);
    return (p > 1 || p < 0 || std::isnan(p)) ? 0.5 : p;
}

double CProgressWater::nextPhase(double phase, int width)
{
    const double next = phase + 0.6;
    return next > width / 2 ? 0 : next;
}

QString CProgressWater::valueText(double value, double minValue, double maxValue)
{
    if (!(maxValue > minValue) || !(value >= minValue && value <= maxValue))
        return QStringLiteral("--%");
    // The raw value, not its share of the range: 75 in 0 to 150 reads "75%" over a half-full
    // shape.
    return QStringLiteral("%1%").arg(QString::number(value, 'g', 3));
}

void CProgressWater::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timerId)
        update();
    else
        QWidget::timerEvent(event);
}

void CProgressWater::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const double p = level(m_value, m_minValue, m_maxValue);
    // Each wave counted is half a sine period across the width. The check keeps a zero width from
    // dividing by zero.
    const double k = w > 0 ? m_waveCount * M_PI / w : 0;
    const double a = m_waveHeight * h;
    m_phase = nextPhase(m_phase, w);

    QPainterPath first;
    QPainterPath second;
    first.moveTo(0, h);
    second.moveTo(0, h);
    // At the exact limits the curves are flattened, since a ripple would leave water in an empty
    // shape or gaps in a full one.
    const bool empty = m_value == m_minValue;
    const bool full = m_value == m_maxValue && m_maxValue > m_minValue;
    for (int x = 0; x <= w; ++x) {
        double y1 = a * std::sin(k * x + m_phase) + p * h;
        double y2 = a * std::sin(k * x + m_phase + (w / 2) * k) + p * h;
        if (empty)
            y1 = y2 = h;
        else if (full)
            y1 = y2 = 0;
        first.lineTo(x, y1);
        second.lineTo(x, y2);
    }
    first.lineTo(w, h);
    second.lineTo(w, h);

    const int b = m_borderWidth;
    QPainterPath shape;
    switch (m_style) {
    case Rect:
        painter.fillRect(rect(), m_bgColor);
        painter.fillRect(QRect(b, b, w - 2 * b, h - 2 * b), m_innerColor);
        shape.addRect(b, b, w - 2 * b, h - 2 * b);
        break;
    case Ellipse:
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_bgColor);
        painter.drawEllipse(rect());
        painter.setBrush(m_innerColor);
        painter.drawEllipse(QRect(b, b, w - 2 * b, h - 2 * b));
        shape.addEllipse(b, b, w - 2 * b, h - 2 * b);
        break;
    default: {
        // Circle and any unknown style number use a centred square of the shorter side. At 200 by
        // 100 with border 10, the circle is 80 across and starts at (60, 10).
        const int side = qMin(w, h);
        const int dx = (w - side) / 2;
        const int dy = (h - side) / 2;
        QColor ring = m_ringColor;
        ring.setAlpha(60);
        painter.setPen(QPen(QBrush(ring), 12, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRect(QPoint(dx + 5, dy + 6), QPoint(dx + side - 6, dy + side - 7)));
        const int side2 = side - 2 * b;
        const QRectF circle((w - side2) / 2.0, (h - side2) / 2.0, side2, side2);
        shape.addEllipse(circle);
        painter.setPen(QPen(m_ringColor, 4));
        painter.setBrush(m_innerColor);
        // The pen, 4 wide, runs 2 outside the circle, so its inner edge meets the water without
        // covering it.
        painter.drawEllipse(circle.adjusted(-2, -2, 2, 2));
        break;
    }
    }

    painter.setPen(Qt::NoPen);
    QColor wave = m_waveColor;
    wave.setAlpha(80);
    painter.setBrush(wave);
    painter.drawPath(shape.intersected(first));
    wave.setAlpha(120);
    painter.setBrush(wave);
    painter.drawPath(shape.intersected(second));

    painter.save();
    QFont font = m_textFont;
    // A font's pixel size must be above zero, but h / 6 is 0 for heights below 6.
    font.setPixelSize(qMax(h / 6, 1));
    painter.setFont(font);
    painter.setPen(m_textColor);
    painter.drawText(rect(), Qt::AlignCenter, valueText(m_value, m_minValue, m_maxValue));
    painter.restore();
}
