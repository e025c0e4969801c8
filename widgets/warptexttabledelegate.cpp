/*
 * Replaces the base painting entirely: text and colour come from the model's roles, the font and
 * rectangle from the option.
 */
#include "warptexttabledelegate.h"

#include <QPainter>

WarpTextTableDelegate::WarpTextTableDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void WarpTextTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    // The role may hold a brush or a plain colour, so both are tried.
    const QVariant foreground = index.data(Qt::ForegroundRole);
    QColor colour;
    if (foreground.canConvert<QBrush>())
        colour = foreground.value<QBrush>().color();
    else if (foreground.canConvert<QColor>())
        colour = foreground.value<QColor>();
    // The view draws its cells with one painter, so font and pen are put back for the next cell.
    painter->save();
    painter->setFont(option.font);
    painter->setPen(colour);
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}
