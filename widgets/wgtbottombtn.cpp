/*
 * Draws a checkable menu button by hand from its checked state, an image path for each state and a
 * word key. Setters store their values, and paintEvent loads the picture and looks the word up
 * each time. A language event therefore needs no more than a repaint.
 */
#include "wgtbottombtn.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

#include "CustomEventType.h"
#include "appcontext.h"
#include "langword.h"

// The language object is taken from the application context once, here; it stays null for a button
// built before the context exists.
wgtBottomBtn::wgtBottomBtn(QWidget *parent)
    : QPushButton(parent)
    , m_language(AppContext::current() ? AppContext::current()->language : nullptr)
{
    setFixedSize(133, 55);
    QFont buttonFont = QApplication::font();
    buttonFont.setPixelSize(20);
    setFont(buttonFont);
    setCheckable(true);
}

wgtBottomBtn::~wgtBottomBtn() = default;

void wgtBottomBtn::setTextKey(const QString &key)
{
    m_textKey = key;
    update();
}

// Only the paths are kept; the picture of the current state is loaded at the next paint.
void wgtBottomBtn::setImages(const QString &image1, const QString &image2)
{
    m_imageUnchecked = image1;
    m_imageChecked = image2;
}

void wgtBottomBtn::setColor(const QColor &color)
{
    m_color = color;
    update();
}

bool wgtBottomBtn::event(QEvent *e)
{
    if (e->type() == QEvent::Type(eEventLanguage)) {
        update();
        return true;
    }
    return QPushButton::event(e);
}

void wgtBottomBtn::paintEvent(QPaintEvent *e)
{
    Q_UNUSED(e)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool checked = isChecked();
    // The leftmost 10 pixels stay unpainted and show the bar behind.
    painter.fillRect(QRect(10, 0, width() - 10, height()),
                     QColor(checked ? QStringLiteral("#F5F5F5") : QStringLiteral("#0C1D3C")));

    // Icon and word sit a little left of centre so the longest word ("Modules") keeps clear of
    // the highlight's right edge.
    const QPixmap icon(checked ? m_imageChecked : m_imageUnchecked);
    // An empty or unreadable path gives a null pixmap; the word keeps its place at x 46, 6 pixels
    // right of where the icon ends.
    if (!icon.isNull())
        painter.drawPixmap(QRect(20, 20, 20, 20), icon.scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    painter.setPen(QPen(QColor(checked ? QStringLiteral("#0C1D3C") : QStringLiteral("#EAF1FF")), 1));
    painter.setFont(font());
    painter.drawText(QRect(46, 6, 125, 44), Qt::AlignLeft | Qt::AlignVCenter, LangWord::word(m_language, m_textKey));
}
