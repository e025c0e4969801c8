#include "mscrollarea.h"

#include <QMouseEvent>
#include <QScrollBar>

MScrollArea::MScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setMouseTracking(true);
}

void MScrollArea::scrollBySteps(int n)
{
    scrollByUnits(n);
}

void MScrollArea::mousePressEvent(QMouseEvent *event)
{
    m_pressPos = event->localPos().toPoint();
}

void MScrollArea::mouseMoveEvent(QMouseEvent *event)
{
    // The distance is always measured from the press point, so the farther the finger, the faster.
    const int dy = m_pressPos.y() - event->localPos().toPoint().y();
    scrollByUnits(dy * 50);
}

bool MScrollArea::scrollByUnits(int units)
{
    const QWidget *content = widget();
    const int height = content ? content->height() : 0;
    if (height <= 0)
        return false;   // nothing to scroll, and no height to scale by
    QScrollBar *bar = verticalScrollBar();
    const int value = bar->value() + int(qint64(units) * bar->pageStep() / height);
    if (value < 0 || value > height)
        return false;
    bar->setValue(value);
    emit sigScrollVal();
    return true;
}
