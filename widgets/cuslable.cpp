#include "cuslable.h"

#include <QPainter>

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
    m_scaled = QPixmap();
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
    // The flow diagram repaints its cells at every animation step: decode and scale only when
    // the picture or the size changed.
    if (m_scaled.isNull() || m_scaledFor != size()) {
        const QPixmap picture(m_imagePath);
        if (picture.isNull())
            return;
        m_scaled = picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_scaledFor = size();
    }
    painter.drawPixmap(rect(), m_scaled);
}
