/*
 * Works out where the parts of a scroll bar lie when the handle has a set length, where Qt would
 * size it by the page step. subControlRect() takes orientation, range and position from a fresh
 * styleOption() and fits the handle between the two buttons. paintEvent() lets the base class
 * paint first and asks subControlRect() for the rectangle of any piece it draws itself. The length
 * is shared state: setHandleLength() writes it, and subControlRect() writes it back once clamped.
 */
#include "wgtscrollbar.h"

#include <QPainter>
#include <QStyleOptionSlider>

#include <climits>

wgtScrollbar::wgtScrollbar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
}

void wgtScrollbar::setHandleLength(int length)
{
    // Stored unchecked: a length that is negative or too long is corrected by the next
    // subControlRect() call, provided the bar has a range.
    m_handleLength = length;
}

QStyleOptionSlider wgtScrollbar::styleOption() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return option;
}

QRect wgtScrollbar::subControlRect(QStyle::SubControl control)
{
    const QStyleOptionSlider option = styleOption();
    const QRect bar = option.rect;
    const bool horizontal = option.orientation == Qt::Horizontal;

    int extent = 0;
    // Transient bars give no room to buttons, so extent stays 0 and the groove takes the whole
    // bar.
    if (!style()->styleHint(QStyle::SH_ScrollBar_Transient, &option, this))
        extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, &option, this);
    const int maxLength = (horizontal ? bar.width() : bar.height()) - extent * 2;

    int length = maxLength;
    // With nothing to scroll the handle fills the groove, and the stored length is left alone.
    if (option.maximum != option.minimum) {
        const uint range = uint(option.maximum - option.minimum);
        const int minLength = style()->pixelMetric(QStyle::PM_ScrollBarSliderMin, &option, this);
        // The minimum is applied before the maximum, so on a bar too short for both the groove
        // wins: minimum 20 and groove 10 give a handle of 10.
        if (m_handleLength < minLength || range > uint(INT_MAX / 2))
            m_handleLength = minLength;
        if (m_handleLength > maxLength)
            m_handleLength = maxLength;
        length = m_handleLength;
    }
    // The handle travels only over what it leaves free of the groove. A bar of 300 with extent 20
    // has a groove of 260; a handle of 100 leaves 160, so position 50 of 0 to 100 gives start = 20
    // + 80 = 100.
    const int start = extent + QStyle::sliderPositionFromValue(option.minimum, option.maximum,
                                                               option.sliderPosition, maxLength - length,
                                                               option.upsideDown);
    const int across = horizontal ? bar.height() : bar.width();
    // On a bar shorter than two buttons each takes half, so they never overlap: length 30 and
    // extent 20 give 15 each.
    const int buttonLength = qMin((horizontal ? bar.width() : bar.height()) / 2, extent);

    // Along and across the bar first, turned into x and y at the end.
    int pos = 0;
    int size = 0;
    switch (control) {
    case QStyle::SC_ScrollBarSubLine:
        pos = 0;
        size = buttonLength;
        break;
    case QStyle::SC_ScrollBarAddLine:
        pos = (horizontal ? bar.width() : bar.height()) - buttonLength;
        size = buttonLength;
        break;
    case QStyle::SC_ScrollBarSubPage:
        pos = extent;
        size = start - extent;
        break;
    case QStyle::SC_ScrollBarAddPage:
        pos = start + length;
        // Ends where the groove ends. In the example above it starts at 200 and is 260 - 100 - 100
        // + 20 = 80 long, up to 280.
        size = maxLength - start - length + extent;
        break;
    case QStyle::SC_ScrollBarGroove:
        pos = extent;
        size = maxLength;
        break;
    case QStyle::SC_ScrollBarSlider:
        pos = start;
        size = length;
        break;
    default:
        return {};
    }
    const QRect rect = horizontal ? QRect(pos, 0, size, across) : QRect(0, pos, across, size);
    // Mirrors the rectangle for right-to-left layouts; a vertical bar is unaffected, since its
    // parts span the full width.
    return QStyle::visualRect(option.direction, bar, rect);
}

void wgtScrollbar::paintEvent(QPaintEvent *event)
{
    QScrollBar::paintEvent(event);

    QPainter painter(this);
    const QStyleOptionSlider option = styleOption();
    struct Piece {
        QStyle::SubControl control;
        QStyle::ControlElement element;
    };
    static const Piece pieces[] = {
        {QStyle::SC_ScrollBarSubLine, QStyle::CE_ScrollBarSubLine},
        {QStyle::SC_ScrollBarAddLine, QStyle::CE_ScrollBarAddLine},
        {QStyle::SC_ScrollBarSubPage, QStyle::CE_ScrollBarSubPage},
        {QStyle::SC_ScrollBarAddPage, QStyle::CE_ScrollBarAddPage},
        {QStyle::SC_ScrollBarFirst, QStyle::CE_ScrollBarFirst},
        {QStyle::SC_ScrollBarLast, QStyle::CE_ScrollBarLast},
        {QStyle::SC_ScrollBarSlider, QStyle::CE_ScrollBarSlider},
    };
    for (const Piece &piece : pieces) {
        if (!(option.subControls & piece.control))
            continue;
        QStyleOptionSlider pieceOption = option;
        pieceOption.rect = subControlRect(piece.control);
        if (!pieceOption.rect.isValid())
            continue;
        if (!(option.activeSubControls & piece.control))
            pieceOption.state &= ~(QStyle::State_Sunken | QStyle::State_MouseOver);
        style()->drawControl(piece.element, &pieceOption, &painter, this);

        if (piece.control == QStyle::SC_ScrollBarSlider && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(pieceOption);
            focus.rect = pieceOption.rect.adjusted(2, 2, -3, -3);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}
