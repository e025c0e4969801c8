#include "datatable.h"

#include <QEvent>
#include <QHeaderView>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "CommunicateInterface.h"
#include "RequestRecord.h"
#include "Tool.h"
#include "paratext.h"

namespace {

constexpr int kColumns = 4;   // name, value, name, value
constexpr int kDefaultRowHeight = 56;

bool isDevice(const DevStruct &dev)
{
    return dev.devType >= 0 && dev.proto >= 0 && dev.devId >= 0;
}

} // namespace

DataTable::DataTable(CommunicateInterface *comm, int rows, QList<ParaStruct> &paras,
                     LanguageInterface *lang, int width, QWidget *parent)
    : QWidget(parent)
    , m_comm(comm)
    , m_paras(paras)
    , m_capacity(qMax(rows, 0))
    , m_view(new QTableView(this))
    , m_model(new QStandardItemModel(this))
{
    Q_UNUSED(lang)
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    const int tableRows = (m_capacity + 1) / 2;
    QFont font = this->font();
    font.setPixelSize(16);
    m_model->setColumnCount(kColumns);
    m_model->setRowCount(tableRows);
    // Cells are made once; a page change only changes their texts.
    for (int row = 0; row < tableRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            auto *item = new QStandardItem;
            item->setFlags(Qt::ItemIsEnabled);
            item->setFont(font);
            item->setForeground(QColor(column % 2 ? "#000000" : "#333333"));
            item->setTextAlignment(column % 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
            if (column % 2 == 0)
                item->setBackground(QColor(0xE8, 0xEE, 0xF6));
            m_model->setItem(row, column, item);
        }
    }

    m_view->setModel(m_model);
    m_view->setFont(font);
    m_view->horizontalHeader()->hide();
    m_view->verticalHeader()->hide();
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setWordWrap(true);
    m_view->setTextElideMode(Qt::ElideNone);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setStyleSheet(QStringLiteral(
        "QTableView{background-color: transparent; gridline-color: rgb(44, 82, 153);"
        "border: 1px solid rgb(44, 82, 153);}"));
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The given width until the owner fixes the table's size; the columns follow the size.
    resize(qMax(width, kColumns), tableRows * kDefaultRowHeight + 2);
    setTabHeight(kDefaultRowHeight);

    if (parent)
        parent->installEventFilter(this);

    m_dataRecv.setRecvType(DataRecv::eRecvData);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &DataTable::getSocketData);
}

void DataTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutColumns();
}

void DataTable::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    layoutColumns();
}

bool DataTable::event(QEvent *e)
{
    if (e->type() == QEvent::Show)
        layoutColumns();
    if (e->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    else if (e->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    return QWidget::event(e);
}

bool DataTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        layoutColumns();
    return QWidget::eventFilter(watched, event);
}

// The columns share the part of the table its parents show: a table fixed wider than the room
// it is given keeps every value in view instead of losing the right column under the edge.
void DataTable::layoutColumns()
{
    // What of the table its parents (up to the window) leave in view.
    QRect shown = rect();
    for (const QWidget *w = this; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
        shown.translate(w->pos());
        shown &= w->parentWidget()->rect();
    }
    const int room = qBound(kColumns, shown.width(), width());
    // A pair of columns is half the room inside the border; the name takes three fifths of it.
    const int pair = qMax(room - 2, kColumns) / 2;
    const int name = pair * 3 / 5;
    m_view->setColumnWidth(0, name);
    m_view->setColumnWidth(1, pair - name);
    m_view->setColumnWidth(2, name);
    m_view->setColumnWidth(3, pair - name);
}

void DataTable::setTabHeight(int h)
{
    m_view->verticalHeader()->setDefaultSectionSize(qMax(h, 1));
    m_view->verticalHeader()->setMinimumSectionSize(1);
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_view->setRowHeight(row, qMax(h, 1));
}

void DataTable::updateTableData(DevStruct dev)
{
    m_dev = dev;
    m_shown = m_paras.mid(0, m_capacity);
    // Values of the previous page must not show beside the new names.
    clearValues();
}

void DataTable::clearValues()
{
    for (ParaStruct &para : m_shown)
        para.value.clear();
    showTexts();
}

void DataTable::sendCmdDatavID()
{
    if (!m_comm || !isDevice(m_dev) || m_shown.isEmpty())
        return;
    QList<qint32> ids;
    ids.reserve(m_shown.size());
    for (const ParaStruct &para : qAsConst(m_shown))
        ids.append(para.varID);
    RequestRecord cmd = RequestRecord::read(ParaText::foldIds(ids), Tool::uniqueNumber(), m_dev.devType,
                                            m_dev.devId, 2);
    // The reply arrives inside sendCmdData.
    m_frameId = cmd.frameId;
    m_comm->sendCmdData(&cmd, &m_dataRecv);
}

void DataTable::getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId)
{
    Q_UNUSED(sts)
    if (frameId != m_frameId || newData.size() != m_shown.size())
        return;
    for (int i = 0; i < m_shown.size(); ++i)
        m_shown[i].value = newData.at(i).value(QStringLiteral("0"), QStringLiteral(""));
    showTexts();
}

void DataTable::retranslateUi()
{
    showTexts();
}

QString DataTable::nameText(int i) const
{
    const QStandardItem *item = cell(i, 0);
    return item ? item->text() : QString();
}

QString DataTable::valueText(int i) const
{
    const QStandardItem *item = cell(i, 1);
    return item ? item->text() : QString();
}

QStandardItem *DataTable::cell(int i, int column) const
{
    if (i < 0 || i >= m_capacity)
        return nullptr;
    return m_model->item(i / 2, (i % 2) * 2 + column);
}

void DataTable::showTexts()
{
    for (int i = 0; i < m_capacity; ++i) {
        const bool used = i < m_shown.size();
        cell(i, 0)->setText(used ? ParaText::nameText(m_shown.at(i)) : QString());
        // A value not read yet stays empty rather than showing the description's stale text.
        const bool read = used && !m_shown.at(i).value.isNull();
        cell(i, 1)->setText(read ? ParaText::valueText(m_shown.at(i)) : QString());
    }
}
