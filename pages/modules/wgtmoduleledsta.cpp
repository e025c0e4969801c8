/*
 * Paints three coloured blocks and the lines joining them. The setters store a colour and ask for
 * a repaint only if it changed, and paintEvent draws everything anew from the three stored
 * colours.
 */
#include "wgtmoduleledsta.h"

#include <QPainter>

wgtModuleLedSta::wgtModuleLedSta(QWidget *parent)
    : QWidget(parent)
{
    // A default QColor is invalid and so differs from black, which means each setter stores its
    // colour here.
    resetColors();
}

void wgtModuleLedSta::setLeftColor(const QColor &color)
{
    if (color == m_leftColor)
        return;
    m_leftColor = color;
    update();
}

void wgtModuleLedSta::setRightColor(const QColor &color)
{
    if (color == m_rightColor)
        return;
    m_rightColor = color;
    update();
}

void wgtModuleLedSta::setLowerColor(const QColor &color)
{
    if (color == m_lowerColor)
        return;
    m_lowerColor = color;
    update();
}

void wgtModuleLedSta::resetColors()
{
    setLeftColor(Qt::black);
    setRightColor(Qt::black);
    setLowerColor(Qt::black);
}

void wgtModuleLedSta::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPen pen(QColor(QStringLiteral("#DADADA")), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);

    struct Block {
        QList<QLine> lines;
        QRect rect;
        QColor fill;
    };
    // Coordinates are fixed pixels and do not scale with the widget. The line from x 20 to 30
    // links the upper blocks, and the lower block hangs from its middle at x 25.
    const Block blocks[] = {
        {{QLine(5, 12, 10, 12)}, QRect(10, 9, 10, 5), m_leftColor},
        {{QLine(20, 12, 30, 12), QLine(40, 12, 45, 12)}, QRect(30, 9, 10, 5), m_rightColor},
        {{QLine(25, 12, 25, 22)}, QRect(20, 22, 10, 5), m_lowerColor},
    };
    for (const Block &block : blocks) {
        // Saving and restoring keeps one block's brush from carrying over to the next.
        painter.save();
        for (const QLine &line : block.lines)
            painter.drawLine(line);
        painter.setBrush(QBrush(block.fill, Qt::SolidPattern));
        painter.drawRect(block.rect);
        painter.restore();
    }
}
