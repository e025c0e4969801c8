/*
 * Keeps a paged table of alarm rows up to date. While the widget is shown the poll calls
 * requestData(); the reply arrives in getSocketData(), is parsed into m_rows, and
 * updatePageCount() then fits the pager and refreshes the table. The table works on a pointer to
 * m_rows, so a change to that list must be followed by updateData().
 */
#include "wgtcurrentalarm.h"

#include <QDebug>
#include <QEvent>
#include <QVBoxLayout>

#include "CommunicateInterface.h"
#include "CustomEventType.h"
#include "RequestRecord.h"
#include "alarmpager.h"
#include "appcontext.h"
#include "texttableext.h"
#include "warptexttabledelegate.h"
#include "wgtpagecontrol.h"
#include "words.h"

namespace {
constexpr int kRowsPerPage = 9;
const QString kAlarmList = QStringLiteral("1000");
constexpr int kLocalDevice = 0;
}

wgtCurrentAlarm::wgtCurrentAlarm(QWidget *parent)
    : QWidget(parent)
    , m_poll(this, [this] { requestData(); })
{
    // Creates the pager, so it must come before the connection that uses it.
    initUi();
    m_dataRecv.setRecvType(DataRecv::eRecvAlarmList);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &wgtCurrentAlarm::getSocketData);
    connect(m_pageControl, &wgtPageControl::sigCurrentPageChange, this, &wgtCurrentAlarm::showPage);
}

wgtCurrentAlarm::~wgtCurrentAlarm() = default;

void wgtCurrentAlarm::initUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(6, 20, 6, 6);
    m_headers = QStringList{QStringLiteral("strId"), QStringLiteral("strTime"), QStringLiteral("strAlarmInfo")};
    m_table = new TextTableExt(m_headers, kRowsPerPage, &m_rows, this);
    m_table->setReservedHeight(65);
    m_table->setRowHeight(48);
    m_table->setFixedHeight(485);
    m_table->setItemDelegateForRow(0, new WarpTextTableDelegate(m_table));
    m_pageControl = new wgtPageControl(this);
    m_pageControl->setPageColor(QStringLiteral("#000000"));
    layout->addWidget(m_table);
    layout->addWidget(m_pageControl);
    layout->addStretch();
    m_rows.clear();
    retranslateUi();
}

void wgtCurrentAlarm::requestData()
{
    AppContext *context = AppContext::current();
    if (!context || !context->communicate)
        return;
    RequestRecord cmd = RequestRecord::read(kAlarmList, m_poll.nextFrameId(), kLocalDevice);
    qDebug() << 104 << "frameId=" << cmd.frameId << "varId=" << cmd.vIdList;
    context->communicate->sendCmdData(&cmd, &m_dataRecv);
}

void wgtCurrentAlarm::getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId)
{
    // A reply that accepts() turns down leaves the rows on screen as they are.
    if (!m_poll.accepts(frameId, newData.size()))
        return;
    parseSocketData(newData, true, &m_rows, sts);
    updatePageCount();
}

void wgtCurrentAlarm::updatePageCount()
{
    // Rounds up: 9 rows give 17 / 9 = 1 page, 10 rows give 18 / 9 = 2, and an empty list gives 0.
    AlarmPager::setPageCount(m_pageControl, m_table, (m_rows.size() + kRowsPerPage - 1) / kRowsPerPage);
    m_table->updateData(false);
}

void wgtCurrentAlarm::showPage()
{
    // Paging sends no request: the parsed list is already in m_rows and only the table's page
    // changes.
    m_table->setCurrentPage(m_pageControl->getCurrentPage());
    m_table->updateData(false);
}

void wgtCurrentAlarm::retranslateUi()
{
    AppContext *context = AppContext::current();
    if (context && context->language)
        m_pageControl->showPageEdit(word("strGoto"));
}

bool wgtCurrentAlarm::event(QEvent *e)
{
    if (e->type() == QEvent::Type(eEventLanguage)) {
        retranslateUi();
        return true;
    }
    // Empties the list at once instead of leaving old rows up until the next reply; the page count
    // has to follow the emptied list.
    if (e->type() == QEvent::Type(eEventDevConnect)) {
        m_rows.clear();
        updatePageCount();
        return true;
    }
    return QWidget::event(e);
}

void wgtCurrentAlarm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The poll is started by hand here and stopped in hideEvent(), since the constructor does not
    // call followOwner().
    m_poll.shown();
}

void wgtCurrentAlarm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_poll.hidden();
}
