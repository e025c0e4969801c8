/*
 * Arranges items in wrapping rows and reports the height that a given width leads to. Measuring
 * and real placement share placeItems, so the height promised to the parent and the rows actually
 * laid out follow the same wrapping rule. Gaps come from the constructor or, when negative there,
 * from the parent or the style. The layout owns its items until takeAt hands them out.
 */
#include "flowlayout.h"

#include <QApplication>
#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int margin, int hGap, int vGap)
    : QLayout(parent)
    , m_hGap(hGap)
    , m_vGap(vGap)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::FlowLayout(int margin, int hGap, int vGap)
    : FlowLayout(nullptr, margin, hGap, vGap)
{
}

FlowLayout::~FlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

QSize FlowLayout::minimumSize() const
{
    // Wrapping can go down to one item per row, so the minimum is the largest item minimum in each
    // direction plus the margins, not a sum over the items.
    QSize size(-1, -1);
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    placeItems(rect, false);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return m_items.value(index, nullptr);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    // QList::takeAt needs a valid index, while callers of a QLayout walk it until null comes back.
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int FlowLayout::count() const
{
    return m_items.size();
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return placeItems(QRect(0, 0, width, 0), true);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

// Returns -1 when there is no parent; a style may also answer -1 when it has no single spacing
// value. itemGap treats both alike and asks for the spacing between two push buttons instead.
int FlowLayout::styleGap(QStyle::PixelMetric metric) const
{
    QObject *owner = parent();
    if (!owner)
        return -1;
    if (owner->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(owner);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    return static_cast<QLayout *>(owner)->spacing();
}

int FlowLayout::itemGap(QLayoutItem *item, int stored, QStyle::PixelMetric metric,
                        Qt::Orientation orientation) const
{
    if (stored >= 0)
        return stored;
    int gap = styleGap(metric);
    if (gap == -1) {
        const QWidget *widget = item->widget();
        const QStyle *style = widget ? widget->style() : QApplication::style();
        gap = style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, orientation);
    }
    return gap;
}

// Example with no margins, width 100, gaps 10 and 5, and three items of 40x20: the first two start
// at x 0 and 50, the third would end at 140 and moves to y 25, so the result is 45.
int FlowLayout::placeItems(const QRect &rect, bool measureOnly) const
{
    const QMargins m = contentsMargins();
    const int rightEdge = rect.right() - m.right();
    int x = rect.x() + m.left();
    int y = rect.y() + m.top();
    int lineHeight = 0;

    for (QLayoutItem *item : m_items) {
        const QSize hint = item->sizeHint();
        const int gx = itemGap(item, m_hGap, QStyle::PM_LayoutHorizontalSpacing, Qt::Horizontal);
        const int gy = itemGap(item, m_vGap, QStyle::PM_LayoutVerticalSpacing, Qt::Vertical);

        // An item wider than the row stays alone on its own row.
        if (x + hint.width() > rightEdge && lineHeight != 0) {
            y += lineHeight + gy;
            x = rect.x() + m.left();
            lineHeight = 0;
        }
        if (!measureOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + gx;
        lineHeight = qMax(lineHeight, hint.height());
    }
    // Subtracting rect.y() turns the last bottom edge into a height that doesn't depend on the
    // position; the top margin is already in y.
    return y + lineHeight - rect.y() + m.bottom();
}
