/*
 * Fills the panel with its colour and places three pictures relative to its corners; setBgColor
 * stores a colour and asks for a repaint.
 */
#include "wgtbackground.h"

#include <QPainter>

wgtBackground::wgtBackground(QWidget *parent)
    : QWidget(parent)
{
}

void wgtBackground::setBgColor(const QColor &color)
{
    m_bgColor = color;
    update();
}

void wgtBackground::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.fillRect(rect(), m_bgColor);
    // A missing picture is a null pixmap, which draws nothing.
    const int w = width();
    const int h = height();
    painter.drawPixmap(QRect(6, 6, 16, 16), m_markUp);
    // Anchored to the right: the bar starts at w - 50 and is 40 wide, leaving 10 pixels.
    painter.drawPixmap(QRect(w - 50, 6, 40, 6), m_markBar);
    painter.drawPixmap(QRect(w - 20, h - 20, 16, 16), m_markDown);
}
