/*
 * Copies one page of an external row list into a fixed grid of model items: model row 0 holds the
 * titles, rows 1 to m_rowsPerPage the data. The setters for page and row height only store their
 * value; updateData reads them, fills the items in place and blanks those past the end of the
 * list. The titles are written separately, once at construction and again on each language event,
 * so a change of language leaves the data rows alone.
 */
#include "texttableext.h"

#include <QDebug>
#include <QHeaderView>
#include <QStandardItemModel>

#include "CustomEventType.h"
#include "words.h"

namespace {

QStandardItem *emptyItem()
{
    auto *item = new QStandardItem;
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// Rounds up so that a part-filled last page counts: 21 rows at 10 a page give (21 + 9) / 10 = 3.
// rowsPerPage must be at least 1, which the constructor ensures.
int pagesOf(int rows, int rowsPerPage)
{
    return rows <= 0 ? 0 : (rows + rowsPerPage - 1) / rowsPerPage;
}

} // namespace

TextTableExt::TextTableExt(const QStringList &headers, int rowsPerPage, QList<AlmRowStruct> *data,
                           QWidget *parent)
    : QTableView(parent)
    , m_rows(data)
    , m_columnCount(headers.size())
    // A page of no rows would divide by zero when counting pages.
    , m_rowsPerPage(qMax(rowsPerPage, 1))
    , m_titleKeys(headers)
{
    // The order matters: updateData(true) creates the title items that setTitleTexts then fills.
    applyStyle();
    updateData(true);
    setTitleTexts();
}

void TextTableExt::applyStyle()
{
    setShowGrid(true);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QTableView{gridline-color: #DADADA;border:0px solid #3A6094;}"));
    QFont tableFont = font();
    tableFont.setPixelSize(17);
    setFont(tableFont);
}

// Counts from the list as it stands, while m_pageCount keeps the figure of the last updateData.
int TextTableExt::pageCount() const
{
    return pagesOf(m_rows ? m_rows->size() : 0, m_rowsPerPage);
}

void TextTableExt::rebuildItems()
{
    if (!m_model) {
        m_model = new QStandardItemModel(this);
        setModel(m_model);
    } else {
        // clear() deletes the items the model owns, so both pointer lists are emptied right after
        // it, before anything can follow a stale pointer.
        m_model->clear();
    }
    m_titleItems.clear();
    m_dataItems.clear();
    for (int c = 0; c < m_columnCount; ++c) {
        m_titleItems.append(emptyItem());
        m_model->setItem(0, c, m_titleItems.last());
    }
    // Starts at 1 because model row 0 is the title row; m_dataItems therefore holds model row r at
    // index r - 1.
    for (int r = 1; r <= m_rowsPerPage; ++r) {
        QList<QStandardItem *> row;
        for (int c = 0; c < m_columnCount; ++c) {
            row.append(emptyItem());
            m_model->setItem(r, c, row.last());
        }
        m_dataItems.append(row);
    }
}

void TextTableExt::updateData(bool rebuild)
{
    m_rowTotal = m_rows ? m_rows->size() : 0;
    qDebug() << "updateData" << 30 << "texttabExt contexts len" << m_rowTotal;
    m_pageCount = pagesOf(m_rowTotal, m_rowsPerPage);
    if (rebuild || !m_model)
        rebuildItems();

    // Index of the page's first list entry: page 3 at 10 rows a page starts at 20. A page past the
    // end finds no entries and shows blank rows.
    const int first = (qMax(m_currentPage, 1) - 1) * m_rowsPerPage;
    for (int r = 0; r < m_dataItems.size(); ++r) {
        const bool shown = first + r < m_rowTotal;
        // Stays null for rows past the end. A null list counts as 0 rows, so m_rows is not
        // dereferenced then.
        const AlmRowStruct *row = shown ? &m_rows->at(first + r) : nullptr;
        for (int c = 0; c < m_dataItems.at(r).size(); ++c) {
            QStandardItem *item = m_dataItems.at(r).at(c);
            if (!row) {
                item->setText(QString());
                continue;
            }
            // A row shorter than the table leaves its missing cells empty.
            const QString cell = c < row->cells.size() ? row->cells.at(c) : QString();
            item->setData(QStringLiteral("  ") + cell, Qt::DisplayRole);
            item->setData(QBrush(QColor(row->color)), Qt::ForegroundRole);
        }
    }

    // The fixed widths add up to 630 for three columns and 666 for four; the last column stretches
    // over what is left. Other column counts keep the header's default widths.
    if (m_columnCount == 3) {
        setColumnWidth(0, 90);
        setColumnWidth(1, 360);
        setColumnWidth(2, 180);
    } else if (m_columnCount == 4) {
        setColumnWidth(0, 90);
        setColumnWidth(1, 216);
        setColumnWidth(2, 180);
        setColumnWidth(3, 180);
    }
    // Row 0 is left out, so the height set by the owner does not touch the title row.
    for (int r = 1; r <= m_rowsPerPage; ++r)
        QTableView::setRowHeight(r, m_rowHeight);
}

void TextTableExt::setCurrentPage(int page)
{
    m_currentPage = qMax(page, 1);
}

void TextTableExt::setRowHeight(int height)
{
    m_rowHeight = height;
}

void TextTableExt::setReservedHeight(int height)
{
    m_reservedHeight = height;
}

void TextTableExt::setTitleTexts()
{
    // Both counts come from the same header list, so they agree once rebuildItems has run;
    // otherwise indexing one by the other would overrun.
    if (m_titleKeys.size() != m_titleItems.size()) {
        for (QStandardItem *item : qAsConst(m_titleItems))
            item->setText(QString());
        return;
    }
    for (int c = 0; c < m_titleKeys.size(); ++c) {
        m_titleItems.at(c)->setText(QStringLiteral("  ") + word(m_titleKeys.at(c)));
        m_titleItems.at(c)->setForeground(QBrush(QColor(QStringLiteral("#000000"))));
    }
}

bool TextTableExt::event(QEvent *event)
{
    if (event->type() == QEvent::Type(eEventLanguage)) {
        setTitleTexts();
        return true;
    }
    return QTableView::event(event);
}
