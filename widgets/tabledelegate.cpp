/*
 * Lets the base delegate draw the cell and then strokes two of its edges, so the lines lie on top
 * of the cell's own background and text.
 */
#include "tabledelegate.h"

#include <QPainter>

TableDelegate::TableDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void TableDelegate::setColumnFlag(int column, bool on)
{
    m_column = column;
    m_columnFlag = on;
}

void TableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    QPen pen = painter->pen();
    pen.setColor(QColor(QStringLiteral("#DADADA")));
    pen.setWidth(1);
    painter->setPen(pen);
    // QRect's bottom() is top + height - 1, so both lines fall inside the cell: at top 0 and
    // height 53 the lower one is drawn at y 52.
    const QRect &r = option.rect;
    painter->drawLine(r.topLeft(), r.bottomLeft());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
}
