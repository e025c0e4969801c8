/*
 * Paints a tab in the colours of its checked state and reports a mouse press, after a beep, as
 * itemClicked() with the tab's index. The press itself leaves the checked state alone; the menu
 * bar receives the signal and checks the tab through its button group, which repaints it.
 */
#include "wgtmenuitem.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "Buzzer.h"
#include "CustomEventType.h"
#include "appcontext.h"
#include "langword.h"

WgtMenuItem::WgtMenuItem(QWidget *parent)
    : QPushButton(parent)
    , m_language(AppContext::current() ? AppContext::current()->language : nullptr)
{
    QFont itemFont = QApplication::font();
    itemFont.setPixelSize(18);
    setFont(itemFont);
    setMouseTracking(true);
    // setChecked() has no effect on a button that is not checkable, so the tab would stay white
    // when chosen.
    setCheckable(true);
}

WgtMenuItem::~WgtMenuItem() = default;

void WgtMenuItem::setTextKey(const QString &key)
{
    m_textKey = key;
}

void WgtMenuItem::onClicked()
{
    Buzzer::instance()->beep();
    emit itemClicked(m_index);
}

bool WgtMenuItem::event(QEvent *e)
{
    // No translated text is stored, so a repaint is enough to show the new language.
    if (e->type() == QEvent::Type(eEventLanguage)) {
        update();
        return true;
    }
    return QPushButton::event(e);
}

void WgtMenuItem::mousePressEvent(QMouseEvent *e)
{
    // Not passed on: the bar alone sets the checked state, and the item never emits clicked().
    Q_UNUSED(e)
    onClicked();
}

void WgtMenuItem::paintEvent(QPaintEvent *e)
{
    Q_UNUSED(e)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool checked = isChecked();
    painter.fillRect(rect(), QColor(checked ? QStringLiteral("#2DAC3A") : QStringLiteral("#FFFFFF")));
    painter.setPen(QPen(QColor(checked ? QStringLiteral("#FFFFFF") : QStringLiteral("#000000")), 1));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, LangWord::word(m_language, m_textKey));
}
