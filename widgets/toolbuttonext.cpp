/*
 * Paints the button itself instead of using the style, and reacts on the press rather than the
 * release.
 */
#include "toolbuttonext.h"

#include <QPainter>

#include "Buzzer.h"

ToolButtonExt::ToolButtonExt(bool checkable, QWidget *parent)
    : QToolButton(parent)
{
    QFont buttonFont = font();
    buttonFont.setPixelSize(18);
    setFont(buttonFont);
    setMouseTracking(true);
    setCheckable(checkable);
}

void ToolButtonExt::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool checked = isChecked();
    painter.fillRect(rect(), QColor(checked ? QStringLiteral("#6BAF63") : QStringLiteral("#FFFFFF")));
    painter.setPen(checked ? QColor(Qt::white) : QColor(QStringLiteral("#000000")));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text());
}

void ToolButtonExt::mousePressEvent(QMouseEvent *event)
{
    Buzzer::instance()->beep();
    QToolButton::mousePressEvent(event);
    // Qt ignores setChecked on a button that is not checkable, so such a button keeps its white
    // look but still emits btnClicked. Listeners run after the state is set.
    setChecked(true);
    emit btnClicked();
}
