/*
 * Replaces the normal click: a release asks about the first choice and, if SetQuestion::ask()
 * returns true, emits sendChangeVal() with that number as text. The button is its own event
 * filter, which sees the release before mouseReleaseEvent(), so the beep comes before the
 * question, even with no choices set.
 */
#include "button.h"

#include <QEvent>

#include "Buzzer.h"
#include "setquestion.h"
#include "words.h"

Button::Button(QWidget *parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    QFont f = font();
    f.setPixelSize(18);
    setFont(f);
    setStyleSheet(QStringLiteral(
        "color: #000000;background-color:#F5F5F5;border-radius:5px;border:1px solid #DADADA;"));
    installEventFilter(this);
}

void Button::setItems(const QList<int> &items)
{
    if (items.isEmpty())
        return;
    m_items = items;
    setText(word(m_items.first()));
}

void Button::mouseReleaseEvent(QMouseEvent *)
{
    // The standard release would emit clicked(); the button only ends its pressed look.
    setDown(false);
    if (m_items.isEmpty())
        return;
    const int choice = m_items.first();
    if (SetQuestion::ask(choice))
        emit sendChangeVal(QString::number(choice));
}

bool Button::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::MouseButtonRelease)
        Buzzer::instance()->beep();
    // Passes the event on; returning true would keep mouseReleaseEvent() from running.
    return QPushButton::eventFilter(watched, event);
}
