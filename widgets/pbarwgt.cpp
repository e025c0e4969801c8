/*
 * Paints a ring gauge with a coloured arc, a centred text and a circle of tick marks. setValue
 * derives the text and the arc colour from the value, and paintEvent computes the geometry from
 * the current size. setValue and setText request a repaint; the other setters just store, so their
 * changes wait for the next one.
 */
#include "pbarwgt.h"

#include <QPainter>
#include <cmath>

pBarWgt::pBarWgt(QWidget *parent)
    : QWidget(parent)
{
    m_textFont.setPixelSize(16);
    m_arcPen.setCapStyle(Qt::FlatCap);
    m_arcPen.setBrush(QColor(0, 255, 255));
}

int pBarWgt::arcSpan(double value)
{
    // A huge value or NaN would make an undefined integer angle.
    if (std::isnan(value))
        return 0;
    // Qt counts arcs in sixteenths of a degree, so 5760 is a full circle. 100 gives 3800, or 237.5
    // degrees; the circle closes near 151.6.
    return int(qBound(-5760.0, value * 38, 5760.0));
}

QColor pBarWgt::arcColor(double value)
{
    // The bounds belong to the lower band: 60 is still green and 100 still yellow. NaN fails both
    // tests and ends up green.
    if (value > 100)
        return QColor(254, 65, 65);
    if (value > 60)
        return QColor(224, 224, 53);
    return QColor(33, 224, 125);
}

QString pBarWgt::valueText(double value)
{
    // Cuts toward zero, so 99.9 reads 99. Adding 0.0 turns the negative zero that -0.4 leaves into
    // a plain 0.
    const QString number = std::isfinite(value) ? QString::number(std::trunc(value) + 0.0, 'f', 0)
                                                : QStringLiteral("--");
    return QStringLiteral("%1%2%3").arg(number, QStringLiteral(" "), QStringLiteral("%"));
}

void pBarWgt::setValue(double value)
{
    m_value = value;
    // Replaces a text from setText and a brush from setArcBrush, so a custom one has to be set
    // after the value.
    m_text = valueText(value);
    m_arcPen.setCapStyle(Qt::FlatCap);
    m_arcPen.setBrush(arcColor(value));
    update();
}

void pBarWgt::setText(const QString &text)
{
    m_text = text;
    update();
}

void pBarWgt::setRatios(double arcWidth, double outer, double inner)
{
    m_arcWidthRatio = arcWidth;
    m_outerRatio = outer;
    m_innerRatio = inner;
}

void pBarWgt::setOuterPen(const QPen &pen)
{
    m_outerPen = pen;
}

void pBarWgt::setInnerPen(const QPen &pen)
{
    m_innerPen = pen;
}

void pBarWgt::setOuterBrush(const QBrush &brush)
{
    m_outerBrush = brush;
}

void pBarWgt::setInnerBrush(const QBrush &brush)
{
    m_innerBrush = brush;
}

void pBarWgt::setArcBrush(const QBrush &brush)
{
    m_arcPen.setCapStyle(Qt::FlatCap);
    m_arcPen.setBrush(brush);
}

void pBarWgt::setTextColor(const QColor &color)
{
    m_textColor = color;
}

void pBarWgt::setTextFont(const QFont &font)
{
    m_textFont = font;
}

void pBarWgt::paintEvent(QPaintEvent *)
{
    const double radius = 0.7 * qMin(width(), height());
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double outer = m_outerRatio * radius - 18;
    const double inner = m_innerRatio * radius - 13;
    // Halfway between both circles, since a pen paints equally to either side of its path.
    const double mid = (outer - inner) * 0.5 + inner;
    const QRectF arcRect(centre.x() - mid, centre.y() - mid, 2 * mid, 2 * mid);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_outerPen);
    painter.setBrush(m_outerBrush);
    painter.drawEllipse(centre, outer, outer);

    painter.setPen(m_innerPen);
    painter.setBrush(QColor(0, 139, 139));
    painter.drawEllipse(centre, inner, inner);

    QPen arc = m_arcPen;
    arc.setWidthF(m_arcWidthRatio * (outer - inner));
    painter.setPen(arc);
    painter.setBrush(Qt::NoBrush);
    // 1440 is 90 degrees, the top of the ring, and the negative span runs clockwise: 50 covers
    // 118.75 degrees.
    painter.drawArc(arcRect, 1440, -arcSpan(m_value));

    painter.setPen(m_textColor);
    painter.setFont(m_textFont);
    painter.drawText(arcRect, Qt::AlignCenter, m_text);

    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(centre);
    painter.save();
    painter.setPen(QPen(QBrush(QColor(0, 238, 238)), 1.0));
    // 60 turns of 6 degrees make the full circle. In a 200 x 200 widget radius is 140, so each
    // tick runs from 115 to 112 pixels off the centre.
    for (int i = 0; i < 60; ++i) {
        painter.drawLine(QPointF(0, int(-(radius - 25))), QPointF(0, int(-(radius - 28))));
        painter.rotate(6);
    }
    painter.restore();
}
