/*
 * Fills the widget with a slightly translucent light colour and stretches the picture across the
 * full width of the lowest 16 pixels.
 */
#include "wgtgroub.h"

#include <QPainter>
#include <QPixmap>

wgtGroub::wgtGroub(QWidget *parent)
    : QWidget(parent)
{
}

void wgtGroub::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.fillRect(rect(), QColor(245, 245, 245, 240));
    painter.drawPixmap(QRect(0, height() - 16, width(), 16), QPixmap(QStringLiteral(":/image/Group.png")));
}
