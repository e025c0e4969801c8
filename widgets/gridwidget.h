#ifndef GRIDWIDGET_H
#define GRIDWIDGET_H

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QWidget>

#include "DevStruct.h"
#include "ParaStruct.h"
#include "StsVal.h"
#include "datarecv.h"

class ItemWidget;
class QGridLayout;
class QVBoxLayout;

// One page of device parameters in two columns, bound to the device through the application
// context: one read for the whole page, each value into its row, an edited value written after
// the operator confirmed it and only for a user with the grid's write level. The page list
// belongs to the creator; the grid writes the value fields of that list in place.
class GridWidget : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(GridWidget)

public:
    // Writes carry this frame id; reads carry the ones the creator gives.
    static constexpr int kWriteFrameId = 1400;
    // Periodic reads keep a typed number; every other read clears it.
    static constexpr int kPeriodicFrameId = 1300;

    GridWidget(int index, int rowsPerPage, QList<ParaStruct> *paras, QWidget *parent = nullptr);

    // Lays the page list out for dev; mode 0 empties typed numbers. A list longer than a page
    // changes nothing.
    void updateItems(DevStruct dev, int mode);
    // Rebuilds every row's words (language change).
    void refreshItems();
    // One read of every parameter of the page; nothing before a device was given or without a
    // request path.
    void sendCmdDatavID(int frameId);
    // The rights level a user needs at the moment of a write (default 0: any logged-in user).
    void setWriteLevel(int level) { m_writeLevel = level; }
    int writeLevel() const { return m_writeLevel; }
    // The row shown at a cell, null for an empty one.
    ItemWidget *rowAt(int row, int column) const;

public slots:
    void setVal(int varID, QString varValue, QString almMsg);

private slots:
    void updataDataValue(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

private:
    using Cell = QPair<int, int>;
    using Rows = QMap<Cell, ItemWidget *>;

    Rows *rowsFor(int editType);
    ItemWidget *createItem(int row, int column, const ParaStruct &para);
    ItemWidget *placeItem(int row, int column, const ParaStruct &para);
    void hideCell(const Cell &cell);
    void applyStretch();

    QGridLayout *m_grid;
    QVBoxLayout *m_mainLayout;
    Rows m_numberRows;
    Rows m_switchRows;
    Rows m_listRows;
    Rows m_buttonRows;
    Rows m_timeRows;
    Rows m_labelRows;
    int m_index;
    int m_pageSize;
    QList<ParaStruct> *m_paras;
    DataRecv m_dataRecv;
    DevStruct m_dev{-1, -1, -1};
    int m_writeLevel = 0;
};

#endif // GRIDWIDGET_H
