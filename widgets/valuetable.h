#ifndef VALUETABLE_H
#define VALUETABLE_H

#include <QList>
#include <QString>
#include <QtGlobal>

class QObject;
class QStandardItem;
class QStandardItemModel;
class QTableView;

// The value table of the measurement views: a form's table view dressed as 5 rows of 3 or 4
// fixed columns with the grid-line delegate, read-only and transparent. Its cells are made once;
// a cell goes into the model on its first write and is changed in place afterwards, so cells
// never written stay empty.
class ValueTable
{
    Q_DISABLE_COPY(ValueTable)

public:
    static constexpr int kRows = 5;

    // owner parents the model and the delegate; columnWidth 0 gives the detail views' widths
    // (346 for 3 columns, 260 for 4).
    ValueTable(QTableView *view, int columns, QObject *owner, int columnWidth = 0);
    ~ValueTable();

    void setText(int row, int column, const QString &text);
    // The text shown in a cell; empty for a cell never written.
    QString text(int row, int column) const;
    QStandardItemModel *model() const { return m_model; }

private:
    QStandardItemModel *m_model;
    QList<QStandardItem *> m_items;   // row-major; the model owns those placed
    QList<bool> m_placed;
    int m_columns;
};

#endif // VALUETABLE_H
