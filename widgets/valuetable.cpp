/*
 * Dresses a given view once and then serves as a bounds-checked grid of text cells. All items are
 * made up front in a row-major list, with a parallel list of flags telling which the model has
 * taken over. setText hands an item over on its first write, and the destructor deletes just the
 * rest, so each item has one owner at a time.
 */
#include "valuetable.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include "tabledelegate.h"

ValueTable::ValueTable(QTableView *view, int columns, QObject *owner, int columnWidth)
    : m_model(new QStandardItemModel(kRows, columns, owner))
    , m_columns(columns)
{
    // A view does not take ownership of its delegate or model, so the owner is made the parent of
    // both.
    auto *delegate = new TableDelegate(owner);
    delegate->setColumnFlag(3, true);
    view->setItemDelegate(delegate);
    view->setModel(m_model);

    if (columnWidth <= 0)
        columnWidth = columns == 3 ? 346 : 260;
    view->verticalHeader()->setDefaultSectionSize(53);
    view->horizontalHeader()->setDefaultSectionSize(245);
    view->setEnabled(false);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionsClickable(false);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setHighlightSections(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFocusPolicy(Qt::NoFocus);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setStyleSheet(QStringLiteral("QTableView{gridline-color: rgb(44, 82, 153);border:0px solid rgb(44, 82, 153);}"));
    // The delegate draws the lines, so the view's own grid stays off.
    view->setShowGrid(false);
    QPalette palette = view->palette();
    // Alpha 0 in the base colour lets whatever lies behind the view show through.
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(QColor(255, 255, 255, 0)));
    view->setPalette(palette);
    // Undoes the stretch set above for every column but the last, so those keep columnWidth and
    // the last fills the remainder.
    for (int column = 0; column < columns - 1; ++column)
        view->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
    for (int column = 0; column < columns; ++column)
        view->setColumnWidth(column, columnWidth);

    QFont font = view->font();
    font.setPixelSize(18);
    for (int i = 0; i < kRows * columns; ++i) {
        auto *item = new QStandardItem;
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setForeground(QBrush(QColor(QStringLiteral("#000000"))));
        item->setFont(font);
        m_items.append(item);
        m_placed.append(false);
    }
}

ValueTable::~ValueTable()
{
    // The model deletes the cells it holds; the others are ours.
    for (int i = 0; i < m_items.size(); ++i) {
        if (!m_placed.at(i))
            delete m_items.at(i);
    }
}

void ValueTable::setText(int row, int column, const QString &text)
{
    if (row < 0 || row >= kRows || column < 0 || column >= m_columns)
        return;
    // Row-major index: with 4 columns, row 2, column 1 is item 9.
    const int i = row * m_columns + column;
    m_items.at(i)->setText(text);
    // setItem passes ownership to the model, so it is called once per cell; later writes change
    // the same item and the model notifies the view.
    if (!m_placed.at(i)) {
        m_model->setItem(row, column, m_items.at(i));
        m_placed[i] = true;
    }
}

QString ValueTable::text(int row, int column) const
{
    if (row < 0 || row >= kRows || column < 0 || column >= m_columns)
        return QString();
    const int i = row * m_columns + column;
    return m_placed.at(i) ? m_items.at(i)->text() : QString();
}
