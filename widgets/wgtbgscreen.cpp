/*
 * Covers the whole widget with one opaque colour at each repaint, whatever its size.
 */
#include "wgtbgscreen.h"

#include <QPainter>

WgtBgScreen::WgtBgScreen(QWidget *parent)
    : QWidget(parent)
{
}

void WgtBgScreen::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.fillRect(rect(), QColor(QStringLiteral("#0C1D3C")));
}
