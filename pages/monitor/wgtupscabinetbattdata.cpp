/*
 * Combines two sets of data on one page: ten battery readings shown in labels and bars, and a
 * paged parameter table below them. getVal asks for both, the table through its own request and
 * the battery readings through m_dataRecv, whose reply getSocketData passes to the show methods by
 * fixed row. Turning a page first changes the table's rows and then polls. The battery state is
 * kept as a word number in m_battState, so that it can be written again after a language change.
 */
#include "wgtupscabinetbattdata.h"

#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

#include "CommunicateInterface.h"
#include "GroupStruct.h"
#include "RequestRecord.h"
#include "appcontext.h"
#include "blankstate.h"
#include "datatable.h"
#include "parapages.h"
#include "ui_wgtupscabinetbattdata.h"
#include "valueformat.h"
#include "wgtpagecontrol.h"
#include "words.h"

namespace {

// The reply is read by place in this list: state 0, number 1, run time 2, voltages 3 and 4,
// currents 5 and 6, capacity 7. Keep the row numbers in getSocketData and kBatteryRows in step
// with it.
const QString kBatteryIds = QStringLiteral("10002,10050,10155,10148-10152,10194,10195");
constexpr int kBatteryRows = 10;
constexpr int kParaGroup = 4;
constexpr int kPerPage = 10;

double number(const QList<QMap<QString, QString> > &rows, int row)
{
    return rows.at(row).value(QStringLiteral("0")).toDouble();
}

// Out-of-range readings pin the bar to its end; the label beside it shows the value as read.
void setBar(QProgressBar *bar, double value)
{
    // NaN cannot be clamped or turned into an int, so the bar keeps its last value.
    if (std::isnan(value))
        return;
    // Clamped while still a double, since converting a number too large for int is undefined, and
    // QProgressBar ignores a value outside its range. On a 0 to 360 bar, 412.7 becomes 360 and
    // 270.9 becomes 270.
    const double clamped = qBound(double(bar->minimum()), std::trunc(value), double(bar->maximum()));
    bar->setValue(int(clamped));
}

QString fixedText(double value, int decimals, const QString &unit)
{
    // With two decimals and "V", 53.5 gives "53.50 V"; NaN gives "0.0 V", with one decimal
    // whatever was asked for.
    return QStringLiteral("%1 %2").arg(std::isnan(value) ? QStringLiteral("0.0") : QString::number(value, 'f', decimals), unit);
}

} // namespace

wgtUpsCabinetBattData::wgtUpsCabinetBattData(int index, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::wgtUpsCabinetBattData)
    , m_poll(this, [this] { getVal(); }, [this] { clearValues(); })
    , m_index(index)
{
    initUi();
    clearValues();
    m_dataRecv.setRecvType(DataRecv::eRecvData);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &wgtUpsCabinetBattData::getSocketData);
    // Connected after initUi, so setting the first page there does not start a poll; initUi fills
    // the table itself. Here the rows are changed before polling, so that the request can be for
    // the page now in view.
    connect(m_pageControl, &wgtPageControl::sigCurrentPageChange, this, [this] {
        updateParaTable();
        m_poll.poll();
    });
    // The table keeps texts of its own, so a language change has to reach it as well as the labels
    // here.
    m_poll.followOwner([this] {
        retranslateUi();
        m_dataTable->retranslateUi();
    });
}

wgtUpsCabinetBattData::~wgtUpsCabinetBattData()
{
    delete ui;
}

void wgtUpsCabinetBattData::initUi()
{
    ui->setupUi(this);

    QFont captionFont = font();
    captionFont.setPixelSize(18);
    QFont valueFont = captionFont;
    valueFont.setWeight(QFont::Bold);
    for (QLabel *label : {ui->lblBattCap, ui->lblMonomerVolt_Z, ui->lblMonomerVolt_F, ui->lblMonomerCurr_Z,
                          ui->lblMonomerCurr_F})
        label->setFont(valueFont);
    for (QLabel *label : {ui->lblBattNum_2, ui->lblChargeSta, ui->lblBattRunTime_2, ui->lblzzdw, ui->lblBattCapName,
                          ui->lblBattCapName_2, ui->lblBattCapName_3, ui->lblMonomerCurrName_Z,
                          ui->lblMonomerCurrName_F, ui->lblBattNum, ui->lblBattSta, ui->lblBattRunTime})
        label->setFont(captionFont);
    ui->progressBattCap->setRange(0, 100);
    ui->progressVolt_Z->setRange(0, 360);
    ui->progressVolt_F->setRange(0, 360);
    ui->progressCurr_Z->setRange(0, 100);
    ui->progressCurr_F->setRange(0, 100);
    // Runs before m_dataTable exists, so retranslateUi must not touch the table; the callback
    // given to followOwner does that separately.
    retranslateUi();

    CommunicateInterface *comm = AppContext::current()->communicate;
    auto *layout = new QVBoxLayout(ui->wgtBody);
    layout->setSpacing(6);
    layout->setContentsMargins(3, 2, 6, 6);
    m_dataTable = new DataTable(comm, kPerPage, m_paraList, AppContext::current()->language, 1094, this);
    // At most 1094 wide, as built, but no wider than the page's panel: fixed at 1094 the view
    // ran past the panel's edge, its pager under the corner mark.
    m_dataTable->setFixedHeight(280);
    m_dataTable->setMaximumWidth(1094);
    m_dataTable->setTabHeight(56);
    layout->addWidget(m_dataTable);
    m_pageControl = new wgtPageControl(this);
    m_pageControl->setPageColor(QStringLiteral("#000000"));
    layout->addWidget(m_pageControl);
    layout->addStretch();

    // Single-phase models have one battery string: no negative-pole lines.
    if (m_index >= 2 && m_index <= 4) {
        ui->widget_3->hide();
        ui->widget_4->hide();
    }

    GroupStruct group;
    if (ParaPages::paraGroup(m_index, kParaGroup, &group))
        initPageControl(group);
    // Also needed when no group was found: it then gives the table an empty list.
    updateParaTable();
}

void wgtUpsCabinetBattData::initPageControl(const GroupStruct &group)
{
    m_pageCount = ParaPages::pageCount(group, kPerPage);
    m_pageControl->setTotalPage(m_pageCount);
    m_pageControl->setCurrentPage(1);
}

void wgtUpsCabinetBattData::updateParaTable()
{
    // With no pages the upper end is raised to 1, because qBound needs its minimum not to exceed
    // its maximum. With 3 pages, a current page of 5 is read as 3.
    const int page = qBound(1, m_pageControl->getCurrentPage(), qMax(m_pageCount, 1));
    GroupStruct group;
    m_paraList = ParaPages::paraGroup(m_index, kParaGroup, &group) ? ParaPages::page(group, page, kPerPage)
                                                                   : QList<ParaStruct>();
    // No rows are passed here, only the three numbers, so m_paraList, which the table was given
    // when built, must be filled first.
    m_dataTable->updateTableData({2, m_index, 0});
}

void wgtUpsCabinetBattData::getVal()
{
    m_dataTable->sendCmdDatavID();
    RequestRecord cmd = RequestRecord::read(kBatteryIds, m_poll.nextFrameId());
    AppContext::current()->communicate->sendCmdData(&cmd, &m_dataRecv);
}

void wgtUpsCabinetBattData::getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId)
{
    Q_UNUSED(sts)
    if (!m_poll.accepts(frameId, newData.size(), kBatteryRows))
        return;
    showBattState(int(newData.at(0).value(QStringLiteral("0")).toInt()));
    showCurrents(number(newData, 5), number(newData, 6));
    // Read as a whole number, so a text such as "2.5" shows as 0.
    ui->lblBattNum->setText(QString::number(newData.at(1).value(QStringLiteral("0")).toInt()));
    ui->lblBattRunTime->setText(formatValue(number(newData, 2)));
    showVoltages(number(newData, 3), number(newData, 4));
    showCapacity(number(newData, 7));
}

void wgtUpsCabinetBattData::showBattState(int n)
{
    // Stored even when no language is loaded, so that retranslateUi can show the word later.
    m_battState = n;
    if (AppContext::current()->language)
        ui->lblBattSta->setText(n == kNoState ? QString() : word(n));
}

void wgtUpsCabinetBattData::showVoltages(double plus, double minus)
{
    ui->lblMonomerVolt_Z->setText(fixedText(plus, 2, QStringLiteral("V")));
    ui->lblMonomerVolt_F->setText(fixedText(minus, 2, QStringLiteral("V")));
    // The bars start at 0, so they show the size of the reading while the labels keep its sign:
    // -270.5 reads "-270.50 V" and fills the bar to 270.
    setBar(ui->progressVolt_Z, std::fabs(plus));
    setBar(ui->progressVolt_F, std::fabs(minus));
}

void wgtUpsCabinetBattData::showCurrents(double plus, double minus)
{
    ui->lblMonomerCurr_Z->setText(fixedText(plus, 2, QStringLiteral(" A")));
    ui->lblMonomerCurr_F->setText(fixedText(minus, 2, QStringLiteral(" A")));
    setBar(ui->progressCurr_Z, std::fabs(plus));
    setBar(ui->progressCurr_F, std::fabs(minus));
}

void wgtUpsCabinetBattData::showCapacity(double v)
{
    // A reading of 104.2 fills the bar to 100, while the label still says "104.2 %".
    setBar(ui->progressBattCap, v);
    ui->lblBattCap->setText(QStringLiteral("%1%2%3").arg(QString::number(v, 'f', 1), QStringLiteral(" "),
                                                         QStringLiteral("%")));
}

void wgtUpsCabinetBattData::retranslateUi()
{
    if (!AppContext::current()->language)
        return;
    ui->lblBattNum_2->setText(word("strUpsCfgBattNum"));
    ui->lblChargeSta->setText(word("strBattState"));
    ui->lblBattRunTime_2->setText(word("strRunTime"));
    ui->lblzzdw->setText(word("strDay"));
    ui->lblBattCapName->setText(word("strBatCap"));
    ui->lblBattCapName_2->setText(word("strBattVolt"));
    ui->lblBattCapName_3->setText(word("str1773"));
    ui->lblMonomerCurrName_Z->setText(word("str2836"));
    ui->lblMonomerCurrName_F->setText(word("str2836"));
    // Looks the current state up again in the new language; the device is not asked.
    showBattState(m_battState);
}

void wgtUpsCabinetBattData::clearValues()
{
    // Reset along with the label; otherwise the next language change would bring the old state
    // back.
    m_battState = kNoState;
    BlankState::show({ui->lblBattSta, ui->lblBattNum, ui->lblBattRunTime, ui->lblMonomerVolt_Z, ui->lblMonomerVolt_F,
                      ui->lblMonomerCurr_Z, ui->lblMonomerCurr_F, ui->lblBattCap, ui->progressBattCap,
                      ui->progressVolt_Z, ui->progressVolt_F, ui->progressCurr_Z, ui->progressCurr_F, m_dataTable});
}
