/*
 * Draws a slide switch by hand and lets a tap flip it. A press moves the knob to the opposite end,
 * the release reads the new state back from the knob's position, and setBtnState() settles knob,
 * state and signal. resizeEvent() supplies the two end positions, so the knob's geometry means
 * something only after the first resize. A second, unrelated button class beeps on a press.
 */
#include "switch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "Buzzer.h"

Switch::Switch(QWidget *parent)
    : QPushButton(parent)
{
}

void Switch::setBtnState(bool on)
{
    m_knobPos = on ? m_onPos : m_offPos;
    m_knobColor = on ? m_onKnobColor : m_offKnobColor;
    if (on != m_isOn) {
        // Emitted before m_isOn changes, so a directly connected slot that calls getBtnState()
        // still reads the old state.
        emit btnState(on);
        m_isOn = on;
    }
    update();
}

void Switch::setTexts(const QString &on, const QString &off)
{
    m_onText = on;
    m_offText = off;
    update();
}

void Switch::setTextColors(const QColor &on, const QColor &off)
{
    m_onTextColor = on;
    m_offTextColor = off;
    update();
}

void Switch::mousePressEvent(QMouseEvent *event)
{
    // The knob jumps to the other end; the state follows on release, wherever that is.
    m_knobPos = m_isOn ? m_offPos : m_onPos;
    m_knobColor = m_isOn ? m_offKnobColor : m_onKnobColor;
    // The mouse handlers do not call the base class, so a tap is reported through btnState rather
    // than clicked().
    event->accept();
}

void Switch::mouseReleaseEvent(QMouseEvent *event)
{
    // At 80 by 30 pixels the knob's ends are x 15 and 64; compared with the middle, 40, they give
    // off and on.
    setBtnState(m_knobPos.x() >= width() / 2);
    event->accept();
}

void Switch::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void Switch::resizeEvent(QResizeEvent *event)
{
    Q_UNUSED(event)
    const int h2 = height() / 2;
    m_offPos = QPoint(h2, h2);
    m_onPos = QPoint(width() - 1 - h2, h2);
    m_knobPos = m_isOn ? m_onPos : m_offPos;
}

void Switch::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    const int h = height();
    const int w = width();
    const int h2 = h / 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    QPainterPath track;
    track.moveTo(h2, 0);
    // From the top, half a turn anticlockwise round the left end to the bottom.
    track.arcTo(QRectF(0, 0, h, h), 90, 180);
    track.lineTo(w - 1 - h2, h);
    track.arcTo(QRectF(w - 1 - h, 0, h, h), 270, 180);
    track.lineTo(h2, 0);
    painter.setBrush(!isEnabled() ? m_disabledColor : m_isOn ? m_onColor : m_offColor);
    painter.drawPath(track);

    const int r = knobRadius();
    painter.setBrush(m_knobColor);
    painter.drawEllipse(QRect(m_knobPos.x() - r, m_knobPos.y() - r, 2 * r, 2 * r));

    QFont font = painter.font();
    font.setPixelSize(18);
    painter.setFont(font);
    if (m_isOn) {
        painter.setPen(m_onTextColor);
        painter.drawText(QRect(QPoint(1, 0), QPoint(w / 2 + 10, h - 1)), Qt::AlignCenter, m_onText);
    } else {
        painter.setPen(m_offTextColor);
        painter.drawText(QRect(QPoint(w / 2 - 12, 0), QPoint(2 * (w / 2) - 3, h - 1)), Qt::AlignCenter, m_offText);
    }
}

abstractButton::abstractButton(QWidget *parent)
    : QAbstractButton(parent)
{
}

void abstractButton::mousePressEvent(QMouseEvent *event)
{
    Buzzer::instance()->beep();
    QWidget::mousePressEvent(event);
}
