/*
 * Shows a page of parameters as ItemWidget rows and carries values both ways. A read asks for the
 * whole page list at once, and its reply is matched to the rows by position, so request, list and
 * cells must keep the same order. An edit travels from the row to setVal, which has it confirmed
 * and written, and puts the row back when it isn't accepted. Rows are kept per cell and editor
 * type and are hidden rather than deleted, so a page change can reuse them.
 */
#include "gridwidget.h"

#include <QDebug>
#include <QGridLayout>
#include <QVBoxLayout>

#include "CommunicateInterface.h"
#include "RequestRecord.h"
#include "appcontext.h"
#include "commandwrite.h"
#include "itemwidget.h"
#include "paratext.h"

GridWidget::GridWidget(int index, int rowsPerPage, QList<ParaStruct> *paras, QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout)
    , m_mainLayout(new QVBoxLayout(this))
    , m_index(index)
    , m_pageSize(rowsPerPage)
    , m_paras(paras)
    , m_dataRecv(this)
{
    m_dataRecv.setRecvType(DataRecv::eRecvData);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &GridWidget::updataDataValue);
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(6, 6, 6, 6);
    m_mainLayout->addLayout(m_grid);
    m_mainLayout->addStretch(0);
    // The device ids of -1 keep sendCmdDatavID silent until updateItems names a real device.
    updateItems(DevStruct{-1, -1, -1}, 0);
}

void GridWidget::updateItems(DevStruct dev, int mode)
{
    m_dev = dev;
    const int n = m_paras ? m_paras->size() : 0;
    if (n > m_pageSize)
        return;
    for (int i = 0; i < m_pageSize; ++i) {
        // Cells fill row by row: index 5 goes to row 2, column 1.
        const Cell cell(i / 2, i % 2);
        if (i >= n) {
            hideCell(cell);
            // The loop runs on to the page size, so rows left over from a longer list are hidden
            // too.
            continue;
        }
        ItemWidget *item = placeItem(cell.first, cell.second, m_paras->at(i));
        if (item && mode == 0)
            item->clearEditor();
    }
    applyStretch();
}

void GridWidget::refreshItems()
{
    updateItems(m_dev, 0);
}

void GridWidget::sendCmdDatavID(int frameId)
{
    qDebug() << 268 << "sendCmdDatavID" << m_dev.devType << m_dev.devId;
    AppContext *context = AppContext::current();
    if (m_dev.devType < 0 || m_dev.devId < 0 || !context || !context->communicate || !m_paras)
        return;
    QList<qint32> ids;
    // The ids follow the list order, which updataDataValue relies on when the values return.
    for (const ParaStruct &para : qAsConst(*m_paras))
        ids << para.varID;
    RequestRecord cmd = RequestRecord::read(ParaText::foldIds(ids), frameId, m_dev.devType, m_dev.devId, 2);
    context->communicate->sendCmdData(&cmd, &m_dataRecv);
}

ItemWidget *GridWidget::rowAt(int row, int column) const
{
    QLayoutItem *item = m_grid->itemAtPosition(row, column);
    auto *widget = item ? qobject_cast<ItemWidget *>(item->widget()) : nullptr;
    return widget && !widget->isHidden() ? widget : nullptr;
}

void GridWidget::updataDataValue(QList<QMap<QString, QString> > &newData, StsVal, int frameId)
{
    // A write's reply is not the page's values and must not be spread over the rows; the new value
    // shows with a later read.
    if (frameId == kWriteFrameId) {
        qDebug() << "updataDataValue" << "newData len" << newData.size();
        return;
    }
    qDebug() << "newData itemData len " << (m_paras ? m_paras->size() : 0);
    // Values carry no parameter id here, so a reply of another length, such as one for an earlier
    // page list, can't be assigned and is dropped.
    if (!m_paras || newData.size() != m_paras->size())
        return;
    for (int i = 0; i < newData.size(); ++i) {
        (*m_paras)[i].value = newData.at(i).value(QStringLiteral("0"));
        ItemWidget *item = placeItem(i / 2, i % 2, m_paras->at(i));
        if (item && frameId != kPeriodicFrameId)
            item->clearEditor();
    }
    applyStretch();
}

void GridWidget::setVal(int varID, QString varValue, QString)
{
    qDebug() << "setVal" << "write data";
    const RequestRecord cmd = RequestRecord::write(QString::number(varID), varValue, kWriteFrameId,
                                                   m_dev.devType, m_dev.devId, 2);
    const CommandWrite::Result result = CommandWrite::confirmAndWrite(QStringLiteral("strConfirm"), m_writeLevel, cmd);
    CommandWrite::report(result.outcome);
    // An accepted edit leaves the editor as the operator set it.
    if (result.outcome == CommandWrite::Outcome::Accepted)
        return;
    // Nothing new reached the device: the row shows what the device holds.
    for (int i = 0; i < m_pageSize; ++i) {
        // The row is found by parameter id; empty and hidden cells give null and are passed over.
        ItemWidget *item = rowAt(i / 2, i % 2);
        if (item && item->para().varID == varID)
            item->restoreEditor();
    }
}

GridWidget::Rows *GridWidget::rowsFor(int editType)
{
    switch (editType) {
    case eEditLabel: return &m_labelRows;
    case eEditNumber: return &m_numberRows;
    case eEditList: return &m_listRows;
    case eEditButton: return &m_buttonRows;
    case eEditSwitch: return &m_switchRows;
    case eEditTime: return &m_timeRows;
    default: return nullptr;
    }
}

// Creates at most one widget per cell and editor type. Returning the stored one also keeps
// sendSetVal connected once; a second connection would write each edit twice. The grid is the
// parent and so deletes the rows.
ItemWidget *GridWidget::createItem(int row, int column, const ParaStruct &para)
{
    Rows *rows = rowsFor(para.editType);
    if (!rows)
        return nullptr;
    const Cell cell(row, column);
    if (ItemWidget *item = rows->value(cell))
        return item;
    auto *item = new ItemWidget(para, this);
    connect(item, &ItemWidget::sendSetVal, this, &GridWidget::setVal);
    rows->insert(cell, item);
    return item;
}

ItemWidget *GridWidget::placeItem(int row, int column, const ParaStruct &para)
{
    QLayoutItem *held = m_grid->itemAtPosition(row, column);
    auto *current = held ? qobject_cast<ItemWidget *>(held->widget()) : nullptr;
    ItemWidget *item = current;
    if (!current || current->editType() != para.editType) {
        if (current) {
            // removeWidget takes the row out of the layout but leaves it a child of the grid, so
            // it must be hidden or it would stay visible at its old place. It remains in its map
            // for reuse.
            m_grid->removeWidget(current);
            current->hide();
        }
        item = createItem(row, column, para);
        // A type without an editor leaves its cell empty.
        if (!item)
            return nullptr;
        m_grid->addWidget(item, row, column);
    }
    // A row hidden by hideCell still sits in the layout and is found as current, so it has to be
    // shown again.
    item->show();
    item->setPara(para);
    return item;
}

// Looks through every map because the cell may hold a row of any editor type. The row keeps its
// layout place, ready for placeItem.
void GridWidget::hideCell(const Cell &cell)
{
    for (Rows *rows : {&m_numberRows, &m_listRows, &m_buttonRows, &m_switchRows, &m_timeRows, &m_labelRows}) {
        if (ItemWidget *item = rows->value(cell))
            item->hide();
    }
}

void GridWidget::applyStretch()
{
    // Never reset: a page with an odd gap keeps its second column stretched.
    const int n = m_paras ? m_paras->size() : 0;
    // With 8 places and 5 parameters the gap is 3, so column 1 gets the stretch; with 6 parameters
    // the gap is 2 and nothing changes.
    if ((m_pageSize - n) % 2 != 0)
        m_grid->setColumnStretch(1, 1);
}
