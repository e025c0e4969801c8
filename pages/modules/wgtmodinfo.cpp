/*
 * Shows one module's slice of a parameter group, page by page, and polls the values of the page in
 * view. updateTable picks the parameters for the current module and page; getVal then has the
 * DataTable request them. A page change runs both at once, while a module change is noticed at the
 * next poll.
 */
#include "wgtmodinfo.h"

#include <QVBoxLayout>

#include "GroupStruct.h"
#include "appcontext.h"
#include "blankstate.h"
#include "datatable.h"
#include "modglobals.h"
#include "parapages.h"
#include "wgtpagecontrol.h"

wgtModInfo::wgtModInfo(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_poll(this, [this] { getVal(); }, [this] { clearValues(); })
{
    initUi();
    // Connected after initUi, so page signals raised while the pager is being set up start no
    // poll.
    connect(m_pager, &wgtPageControl::sigCurrentPageChange, m_pager, [this] {
        updateTable();
        m_poll.poll();
    });
    m_poll.followOwner(nullptr, 2);
}

void wgtModInfo::initUi()
{
    AppContext *context = AppContext::current();
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(8, 12, 8, 6);
    m_dataTable = new DataTable(context ? context->communicate : nullptr, kPerPage, m_paras,
                                context ? context->language : nullptr, 830, this);
    // The views' room beside the tile column.
    m_dataTable->setFixedSize(830, 476);
    m_dataTable->setTabHeight(58);
    layout->addWidget(m_dataTable);
    m_pager = new wgtPageControl(this);
    m_pager->setPageColor(QStringLiteral("#000000"));
    layout->addWidget(m_pager);
    layout->addStretch(0);

    GroupStruct group;
    if (ParaPages::paraGroup(m_index, kModuleGroup, &group))
        setPageCount(group);
    updateTable();
}

void wgtModInfo::setPageCount(const GroupStruct &group)
{
    m_pageCount = ParaPages::pageCount(group, kPerPage);
    m_pager->setTotalPage(m_pageCount);
    m_pager->setCurrentPage(1);
}

QList<ParaStruct> wgtModInfo::modulePage(const GroupStruct &group, int module, int page)
{
    if (!ModLayout::supported(module) || group.f4 <= 0)
        return {};
    // The module's block as a group of its own, so the pages stop at its end and at the list's.
    GroupStruct block = group;
    // With f4 at 20, module 3 gets the parameters at indices 40 to 59. mid() shortens a slice that
    // passes the end of the list and returns none when it starts beyond it.
    block.paras = group.paras.mid((module - 1) * group.f4, group.f4);
    return ParaPages::page(block, page, kPerPage);
}

void wgtModInfo::updateTable()
{
    // The inner qMax keeps the upper bound at 1 when no group was found and m_pageCount is still
    // 0.
    const int page = qBound(1, m_pager->getCurrentPage(), qMax(m_pageCount, 1));
    m_modIndex = modCurrentId - 1;
    GroupStruct group;
    m_paras = ParaPages::paraGroup(m_index, kModuleGroup, &group) ? modulePage(group, modCurrentId, page)
                                                                   : QList<ParaStruct>();
    m_dataTable->updateTableData({2, m_index, 0});
}

void wgtModInfo::getVal()
{
    // m_modIndex holds the module the table was last built for; rebuilding first keeps the request
    // from asking for the previous module's parameters.
    if (m_modIndex != modCurrentId - 1)
        updateTable();
    m_dataTable->sendCmdDatavID();
}

void wgtModInfo::clearValues()
{
    BlankState::show({m_dataTable});
}
