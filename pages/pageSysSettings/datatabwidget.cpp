#include "datatabwidget.h"

#include <QDebug>
#include <QEvent>
#include <QVBoxLayout>

#include "CustomEventType.h"
#include "appcontext.h"
#include "gridwidget.h"
#include "wgtpagecontrol.h"

namespace {

// The grid lays out twelve rows, whatever the table's page length.
constexpr int kGridRows = 12;

} // namespace

DataTabWidget::DataTabWidget(int index, const GroupStruct &group, int rowsPerPage, QWidget *parent)
    : QWidget(parent)
    , m_group(group)
    , m_rowsPerPage(qMax(rowsPerPage, 1))
    , m_index(index)
    , m_poll(this, [this] { timeoutHandle(); })
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 10, 0, 15);

    m_grid = new GridWidget(index, kGridRows, &m_pageParas, this);
    m_pageCtrl = new wgtPageControl(this);
    m_pageCtrl->setPageColor(QStringLiteral("#000000"));
    connect(m_pageCtrl, &wgtPageControl::sigCurrentPageChange, m_pageCtrl, [this] { clickPageChange(); },
            Qt::DirectConnection);

    updatePageCount(m_group);
    m_pageParas.clear();

    layout->addWidget(m_grid);
    layout->addWidget(m_pageCtrl);
}

void DataTabWidget::updatePageCount(const GroupStruct &group)
{
    // f4 counts the group's parameters; a list shorter than that is all there is to show.
    m_paraCount = qBound(0, group.f4, group.paras.size());
    m_pageCount = (m_paraCount + m_rowsPerPage - 1) / m_rowsPerPage;
    m_pageCtrl->setTotalPage(m_pageCount);
    m_pageCtrl->setCurrentPage(1);
}

void DataTabWidget::showPage(int page)
{
    const int p = qMin(qMax(page, 1), m_pageCount);
    m_curPage = p;
    m_pageParas.clear();
    for (int i = 0; i < m_rowsPerPage; ++i) {
        const int k = (p - 1) * m_rowsPerPage + i;
        if (k >= 0 && k < m_paraCount)
            m_pageParas.append(m_group.paras.at(k));
    }
    m_grid->updateItems(m_dev, 0);
    m_grid->sendCmdDatavID(kPollFrameId);
}

void DataTabWidget::setCurPage(int page)
{
    if (hasDevice())
        showPage(page);
}

void DataTabWidget::updateTabWidget(GroupStruct oneGroup, DevStruct dev)
{
    m_dev = dev;
    qDebug() << "updateTabWidget" << "dev" << m_dev.devType << m_dev.proto << m_dev.devId << "group info "
             << "group id" << oneGroup.f1 << "group nums" << oneGroup.f4 << "startIndex" << oneGroup.f7;
    m_group = oneGroup;
    // The grid's edits need the rights level of the group that opened the table.
    m_grid->setWriteLevel(m_group.f9);
    updatePageCount(m_group);
    if (hasDevice())
        showPage(1);
}

void DataTabWidget::clearGroup()
{
    m_dev = DevStruct{-1, -1, -1};
    m_group = GroupStruct();
    m_grid->setWriteLevel(0);
    updatePageCount(m_group);
    m_curPage = 0;
    m_pageParas.clear();
    m_grid->updateItems(m_dev, 0);
}

void DataTabWidget::clickPageChange()
{
    const int p = m_pageCtrl->getCurrentPage();
    qDebug() << "clickPageChange" << p;
    if (hasDevice())
        showPage(p);
}

void DataTabWidget::timeoutHandle()
{
    m_grid->sendCmdDatavID(kPollFrameId);
}

bool DataTabWidget::event(QEvent *event)
{
    if (event->type() == QEvent::Type(eEventLanguage)) {
        // The rows forget their choices on this same event: refresh after every row had it, or
        // a row that hears it later keeps the old language's choices.
        QMetaObject::invokeMethod(this, [this] { m_grid->refreshItems(); }, Qt::QueuedConnection);
        return true;
    }
    return QWidget::event(event);
}

void DataTabWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_grid->sendCmdDatavID(kShowFrameId);
    m_grid->sendCmdDatavID(kShowFrameId);
    m_poll.shown(false);
    if (AppContext *context = AppContext::current())
        context->startPollTimer();
}

void DataTabWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_poll.hidden();
}
