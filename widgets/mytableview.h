#ifndef MYTABLEVIEW_H
#define MYTABLEVIEW_H

#include <QModelIndexList>
#include <QTableView>

// A table view whose copy key puts the selected cells on the clipboard as tab- and
// newline-separated text; paste is swallowed, the tables it shows are read-only.
class MytableView : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY(MytableView)

public:
    explicit MytableView(QWidget *parent = nullptr);

    // Cells in the given order: a tab between cells of one row, a newline before a cell of
    // another row, and a final newline. Empty for no cells.
    static QString selectionText(const QModelIndexList &indexes);

protected:
    bool event(QEvent *event) override;
};

#endif // MYTABLEVIEW_H
