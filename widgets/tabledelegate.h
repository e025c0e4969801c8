#ifndef TABLEDELEGATE_H
#define TABLEDELEGATE_H

#include <QStyledItemDelegate>

// Paints each cell as usual and adds a light grid line along its left and bottom edges.
class TableDelegate : public QStyledItemDelegate
{
public:
    explicit TableDelegate(QObject *parent = nullptr);

    // Stored for the value tables that set it; painting does not depend on it.
    void setColumnFlag(int column, bool on);
    int column() const { return m_column; }
    bool columnFlag() const { return m_columnFlag; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    Q_DISABLE_COPY(TableDelegate)

    int m_column = -1;
    bool m_columnFlag = false;
};

#endif // TABLEDELEGATE_H
