/*
 * Shows one of two word-numbered choices as a painted slide switch. Device values enter through
 * setCurrVal(), which changes the picture silently, while a tap goes through press and release
 * into setSwitchState(), which emits the chosen word number. Both paths set knob and state
 * together, and the press and release handlers do nothing until setItems() has supplied both
 * choices. The knob's end positions come from resizeEvent().
 */
#include "switchbutton.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "Buzzer.h"
#include "words.h"

SwitchButton::SwitchButton(QWidget *parent)
    : QPushButton(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The button filters its own events, so the beep comes before the release handler runs, and it
    // sounds even without choices.
    installEventFilter(this);
}

void SwitchButton::setItems(const QList<int> &items)
{
    if (items.size() != 2)
        return;
    m_items = items;
    setTexts();
    update();
}

void SwitchButton::setTexts()
{
    m_onText = word(m_items.at(1));
    m_offText = word(m_items.at(0));
}

void SwitchButton::setCurrVal(int value)
{
    // With items 10 and 11 only 11 is on; 10, an unknown 99 or missing items show off, and two
    // equal items can never show on.
    const bool on = hasItems() && value != m_items.at(0) && value == m_items.at(1);
    m_knobX = on ? m_onX : m_offX;
    m_knobColor = on ? m_knobOnColor : m_knobOffColor;
    if (m_on != on) {
        m_on = on;
        update();
    }
}

void SwitchButton::setSwitchState(bool on)
{
    m_knobX = on ? m_onX : m_offX;
    m_knobColor = on ? m_knobOnColor : m_knobOffColor;
    if (m_on == on)
        return;
    m_on = on;
    // A change of state needs both choices present, as at() requires a valid index; repainting is
    // left to the caller.
    emit sendChangeVal(QString::number(m_items.at(on ? 1 : 0)));
}

void SwitchButton::setTrackColors(const QColor &on, const QColor &off)
{
    m_onTrackColor = on;
    m_offTrackColor = off;
    update();
}

void SwitchButton::setKnobColors(const QColor &on, const QColor &off)
{
    m_knobOnColor = on;
    m_knobOffColor = off;
    m_knobColor = m_on ? on : off;
    update();
}

void SwitchButton::setTextColors(const QColor &on, const QColor &off)
{
    m_onTextColor = on;
    m_offTextColor = off;
    update();
}

QRect SwitchButton::textRect(bool on) const
{
    const int w = width();
    // At a width of 80 the on text spans x 5 to 54 and the off text 28 to 77, each shifted away
    // from the knob.
    if (on)
        return QRect(QPoint(5, 0), QPoint(w / 2 + 14, height() - 1));
    return QRect(QPoint(w / 2 - 12, 0), QPoint(2 * (w / 2) - 3, height() - 1));
}

void SwitchButton::mousePressEvent(QMouseEvent *)
{
    // A switch without its two choices has nothing to hand on: a tap leaves it as it is.
    if (!hasItems())
        return;
    m_knobX = m_on ? m_offX : m_onX;
    m_knobColor = m_on ? m_knobOffColor : m_knobOnColor;
}

void SwitchButton::mouseReleaseEvent(QMouseEvent *)
{
    if (!hasItems())
        return;
    // At 80 by 30 the knob rests at x 15 or 64, so comparing with 40 recovers the end chosen by
    // the press.
    setSwitchState(m_knobX >= width() / 2);
    update();
}

void SwitchButton::mouseMoveEvent(QMouseEvent *)
{
}

void SwitchButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    const int h = height();
    m_offX = h / 2;
    m_knobY = h / 2;
    m_onX = (width() - 1) - h / 2;
    m_knobX = m_on ? m_onX : m_offX;
}

void SwitchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();
    const int r = h / 2;

    painter.setPen(Qt::NoPen);
    painter.setBrush(!isEnabled() ? m_disabledTrackColor : (m_on ? m_onTrackColor : m_offTrackColor));
    QPainterPath track;
    track.moveTo(r, 0);
    track.arcTo(QRectF(0, 0, h, h), 90, 180);
    track.lineTo(w - 1 - r, h);
    track.arcTo(QRectF(w - 1 - h, 0, h, h), 270, 180);
    track.lineTo(r, 0);
    painter.drawPath(track);

    QFont f = font();
    f.setPixelSize(18);
    painter.setFont(f);
    painter.setPen(m_on ? m_onTextColor : m_offTextColor);
    painter.drawText(textRect(m_on), Qt::AlignCenter, m_on ? m_onText : m_offText);

    // Drawn last, so the knob covers any text that reaches beneath it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_knobColor);
    painter.drawEllipse(QPoint(m_knobX, m_knobY), h / 2 - 6, h / 2 - 6);
}

bool SwitchButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::MouseButtonRelease)
        Buzzer::instance()->beep();
    return QPushButton::eventFilter(watched, event);
}
