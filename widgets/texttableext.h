#ifndef TEXTTABLEEXT_H
#define TEXTTABLEEXT_H

#include <QList>
#include <QStringList>
#include <QTableView>

#include "alarmrows.h"

class QStandardItem;
class QStandardItemModel;

// A read-only paged table over a row list its owner keeps: a title row of translated column
// names and a fixed number of data rows, each row in the colour it names. The owner changes the
// list or the page and calls updateData(false).
class TextTableExt : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY(TextTableExt)

public:
    TextTableExt(const QStringList &headers, int rowsPerPage, QList<AlmRowStruct> *data,
                 QWidget *parent = nullptr);

    // Shows the current page of the row list; rebuild recreates the model's items first.
    void updateData(bool rebuild);
    // Taken by the next updateData; a page below 1 shows page 1.
    void setCurrentPage(int page);
    // Height of the data rows, applied by the next updateData.
    void setRowHeight(int height);
    using QTableView::setRowHeight;
    void setReservedHeight(int height);

    int currentPage() const { return m_currentPage; }
    int rowsPerPage() const { return m_rowsPerPage; }
    int reservedHeight() const { return m_reservedHeight; }
    // Pages of the row list as it is now; 0 for an empty list.
    int pageCount() const;

protected:
    bool event(QEvent *event) override;

private:
    void applyStyle();
    void rebuildItems();
    void setTitleTexts();

    QStandardItemModel *m_model = nullptr;
    QList<QList<QStandardItem *>> m_dataItems;
    QList<QStandardItem *> m_titleItems;
    QList<AlmRowStruct> *m_rows = nullptr;
    int m_columnCount = 0;
    int m_rowsPerPage = 1;
    int m_rowTotal = 0;
    int m_currentPage = 1;
    int m_pageCount = 0;
    QStringList m_titleKeys;
    int m_rowHeight = 0;
    int m_reservedHeight = 0;
};

#endif // TEXTTABLEEXT_H
