/*
 * Shows one parameter group as a paged table with polled values. updateTable() cuts the current
 * page out of the group into m_paraList and refreshes the table; getVal() lets the table send the
 * request itself, so no reply is handled here. initUi() must run first, as it creates the table
 * and the pager that the other methods use.
 */
#include "wgtcabinfo.h"

#include <QVBoxLayout>

#include "GroupStruct.h"
#include "appcontext.h"
#include "blankstate.h"
#include "datatable.h"
#include "parapages.h"
#include "wgtpagecontrol.h"

namespace {

constexpr int kPerPage = 16;

} // namespace

wgtCabInfo::wgtCabInfo(int index, QWidget *parent)
    : QWidget(parent)
    , m_groupIndex(index == 0 ? 5 : 6)
    , m_index(index)
    , m_poll(this, [this] { getVal(); }, [this] { clearValues(); })
{
    initUi();
    // Connected after initUi(), so setting page 1 there does not reach this handler. The new
    // page's rows go in before the poll, and polling at once spares the wait for the next regular
    // turn.
    connect(m_pager, &wgtPageControl::sigCurrentPageChange, m_pager, [this] {
        updateTable();
        m_poll.poll();
    });
    m_poll.followOwner([this] { m_table->retranslateUi(); });
}

void wgtCabInfo::initUi()
{
    AppContext *context = AppContext::current();
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(6, 20, 12, 16);
    m_table = new DataTable(context->communicate, kPerPage, m_paraList, context->language, 1080, this);
    if (m_index == 0) {
        m_table->setFixedSize(876, 426);
    } else {
        // No wider than the panel leaves it, so the pager below stays in view.
        m_table->setFixedHeight(476);
        m_table->setMaximumWidth(1075);
    }
    m_table->setTabHeight(58);
    layout->addWidget(m_table);
    m_pager = new wgtPageControl(this);
    m_pager->setPageColor(QStringLiteral("#000000"));
    layout->addWidget(m_pager);
    layout->addStretch();

    GroupStruct group;
    if (ParaPages::paraGroup(m_index, m_groupIndex, &group)) {
        m_totalPages = ParaPages::pageCount(group, kPerPage);
        m_pager->setTotalPage(m_totalPages);
        m_pager->setCurrentPage(1);
    }
    updateTable();
}

void wgtCabInfo::updateTable()
{
    // With 3 pages, a pager at 0 gives page 1 and a pager at 5 gives page 3. Without a group
    // m_totalPages stays 0 and the list is left empty.
    int page = qMax(m_pager->getCurrentPage(), 1);
    if (m_totalPages <= page)
        page = m_totalPages;
    GroupStruct group;
    m_paraList = ParaPages::paraGroup(m_index, m_groupIndex, &group) ? ParaPages::page(group, page, kPerPage)
                                                                     : QList<ParaStruct>();
    m_table->updateTableData({2, m_index, 0});
}

void wgtCabInfo::getVal()
{
    m_table->sendCmdDatavID();
}

void wgtCabInfo::clearValues()
{
    BlankState::show({m_table});
}
