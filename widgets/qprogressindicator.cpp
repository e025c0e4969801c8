/*
 * Animates a spinner by rotation alone: each timer tick advances the angle by 30 degrees, and
 * paintEvent() redraws the twelve spokes from it, fading away from the leading one. m_timerId
 * doubles as the running flag, with -1 meaning stopped, so starting, stopping and changing the
 * delay must all keep it in step with the real timer.
 */
#include "qprogressindicator.h"

#include <QPainter>
#include <QTimerEvent>

QProgressIndicator::QProgressIndicator(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

QProgressIndicator::Spokes QProgressIndicator::spokes(int side)
{
    // A side of 20 gives outer 9, inner 3, length 6, width 2 and radius 1, each cut down to whole
    // pixels.
    Spokes s;
    s.outer = int((side - 1) * 0.5);
    s.inner = int((side - 1) * 0.5 * 0.38);
    s.length = s.outer - s.inner;
    s.width = int(s.length * (side > 32 ? 0.23 : 0.35));
    s.radius = s.width / 2;
    return s;
}

void QProgressIndicator::startAnimation()
{
    m_angle = 0;
    if (m_timerId == -1)
        m_timerId = startTimer(m_delay, Qt::CoarseTimer);
}

void QProgressIndicator::stopAnimation()
{
    if (m_timerId != -1)
        killTimer(m_timerId);
    m_timerId = -1;
    update();
}

void QProgressIndicator::setAnimationDelay(int delay)
{
    m_delay = delay;
    if (m_timerId != -1) {
        // A running timer's interval is fixed, so a new delay needs a new timer.
        killTimer(m_timerId);
        m_timerId = startTimer(m_delay, Qt::CoarseTimer);
    }
}

void QProgressIndicator::setDisplayedWhenStopped(bool state)
{
    m_displayedWhenStopped = state;
    update();
}

void QProgressIndicator::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void QProgressIndicator::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    m_angle = (m_angle + 30) % 360;
    update();
}

void QProgressIndicator::paintEvent(QPaintEvent *)
{
    if (!m_displayedWhenStopped && !isAnimated())
        return;
    const Spokes s = spokes(qMin(width(), height()));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        QColor colour = m_color;
        // Spoke 0 is opaque and spoke 11 has an alpha of 1/12; each lies 30 degrees further
        // anticlockwise, so the fade trails the motion.
        colour.setAlphaF(1.0 - i / 12.0);
        painter.setBrush(colour);
        painter.save();
        painter.translate(rect().center());
        painter.rotate(m_angle - 30 * i);
        painter.drawRoundedRect(int(-s.width * 0.5), -s.outer, s.width, s.length, s.radius, s.radius);
        painter.restore();
    }
}
