#include "cuslable.h"

#include <QPainter>
#include <QPixmap>

cusLable::cusLable(QWidget *parent)
    : QLabel(parent)
{
}

void cusLable::setImage(const QString &path)
{
    // Set from every reply: an unchanged picture is not painted and scaled again.
    if (path == m_imagePath)
        return;
    m_imagePath = path;
    update();
}

void cusLable::setBgColor(const QColor &color)
{
    if (color == m_bgColor)
        return;
    m_bgColor = color;
    update();
}

void cusLable::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(m_bgColor);
    painter.setBrush(m_bgColor);
    // Roundness 20 in both directions, relative to the cell size.
    painter.drawRoundedRect(rect(), 20, 20, Qt::RelativeSize);

    // The label's own text is never painted: the cell is only a picture.
    if (m_imagePath.isEmpty())
        return;
    const QPixmap picture(m_imagePath);
    if (picture.isNull())
        return;
    painter.drawPixmap(rect(), picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
