/*
 * Intercepts copy and paste in event(), before the base class handles the key. Copy turns the
 * selection into text through selectionText. Both keys end here as accepted; other events go on to
 * QTableView.
 */
#include "mytableview.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

MytableView::MytableView(QWidget *parent)
    : QTableView(parent)
{
}

QString MytableView::selectionText(const QModelIndexList &indexes)
{
    if (indexes.isEmpty())
        return {};
    QString text = indexes.first().data(Qt::DisplayRole).toString();
    for (int i = 1; i < indexes.size(); ++i) {
        // Compares with the cell just before: "a" and "b" in row 0, then "c" in row 1, give a,
        // tab, b, newline, c. A row that returns later in the list starts a new line.
        text += indexes.at(i).row() == indexes.at(i - 1).row() ? QLatin1Char('\t') : QLatin1Char('\n');
        text += indexes.at(i).data(Qt::DisplayRole).toString();
    }
    return text + QLatin1Char('\n');
}

bool MytableView::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy)) {
            // Nothing selected leaves whatever the clipboard holds.
            const QModelIndexList indexes = selectedIndexes();
            if (!indexes.isEmpty())
                QApplication::clipboard()->setText(selectionText(indexes));
            event->accept();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}
