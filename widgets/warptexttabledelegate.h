#ifndef WARPTEXTTABLEDELEGATE_H
#define WARPTEXTTABLEDELEGATE_H

#include <QStyledItemDelegate>

// Draws a cell's text word-wrapped in its foreground colour, with no background or selection;
// the alarm tables use it for their title row, whose words may need two lines.
class WarpTextTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY(WarpTextTableDelegate)

public:
    explicit WarpTextTableDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

#endif // WARPTEXTTABLEDELEGATE_H
