/*
 * Shows load figures for one or three phases in rings and a 3 by 3 table, filled from a 13-row
 * reply. getVal sends the request, m_dataRecv hands the reply to getSocketData, and m_poll judges
 * it by frame id and row count. The flag worked out there drives both the rings and the table, so
 * the two agree on which phases have data.
 */
#include "wgtload.h"


#include "CommunicateInterface.h"
#include "RequestRecord.h"
#include "appcontext.h"
#include "blankstate.h"
#include "phaseview.h"
#include "ui_wgtload.h"
#include "valueformat.h"

namespace {

const QString kIds = QStringLiteral("10128-10139,10007");
constexpr int kRows = 13;
// Each of the next three is the position of phase A; adding the column number gives B and C, so
// load is read at 9, 10 and 11.
constexpr int kApparent = 0;
constexpr int kActive = 3;
constexpr int kLoad = 9;
constexpr int kPhaseConfig = 12;

QString number(const QList<QMap<QString, QString> > &rows, int position)
{
    return formatValue(rows.at(position).value(QStringLiteral("0")).toDouble());
}

double ring(const QList<QMap<QString, QString> > &rows, int position)
{
    // Goes through float, while the table text is made from the full double.
    return double(rows.at(position).value(QStringLiteral("0")).toFloat());
}

} // namespace

wgtLoad::wgtLoad(int index, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::wgtLoad)
    , m_poll(this, [this] { getVal(); }, [this] { clearValues(); })
    , m_index(index)
{
    initUi();
    clearValues();
    m_dataRecv.setRecvType(DataRecv::eRecvData);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &wgtLoad::getSocketData);
    m_poll.followOwner();
}

wgtLoad::~wgtLoad()
{
    delete ui;
}

void wgtLoad::initUi()
{
    ui->setupUi(this);
    QFont font = this->font();
    font.setPixelSize(18);
    for (QLabel *label : {ui->lbltitle_A, ui->lbltitle_B, ui->lbltitle_C})
        label->setFont(font);
    const QList<QRoundProgressBar *> rings{ui->phaseA, ui->phaseB, ui->phaseC};
    for (QRoundProgressBar *r : rings)
        r->setRange(0.0, 150.0);
    for (QRoundProgressBar *r : rings)
        r->setLoadColorMode(1);
    for (QRoundProgressBar *r : rings)
        r->setValue(0.0);
    m_table = std::make_unique<ValueTable>(ui->tableView, 3, this);
}

void wgtLoad::getVal()
{
    AppContext *context = AppContext::current();
    // Leaves before nextFrameId, so no frame id is used up for a request that cannot be sent.
    if (!context || !context->communicate)
        return;
    RequestRecord cmd = RequestRecord::read(kIds, m_poll.nextFrameId());
    context->communicate->sendCmdData(&cmd, &m_dataRecv);
}

void wgtLoad::getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId)
{
    Q_UNUSED(sts)
    if (!m_poll.accepts(frameId, newData.size(), kRows))
        return;
    // Index 2 is settled first, whatever the phase configuration says.
    const bool three = m_index != 2 && PhaseView::threePhase(newData, kPhaseConfig);
    ui->phaseA->setValue(ring(newData, kLoad));
    if (three) {
        ui->phaseB->setValue(ring(newData, kLoad + 1));
        ui->phaseC->setValue(ring(newData, kLoad + 2));
    }
    // Without three phases, B and C received no new value above, so they are marked as having no
    // data instead of passing off an earlier reading as current.
    ui->phaseB->setDataValid(three);
    ui->phaseC->setDataValid(three);
    updateTable(newData, three);
}

void wgtLoad::updateTable(const QList<QMap<QString, QString> > &rows, bool three)
{
    const bool wholeUnits = m_index == 2;
    const QString apparent = wholeUnits ? QStringLiteral("VA") : QStringLiteral("kVA");
    const QString active = wholeUnits ? QStringLiteral("W") : QStringLiteral("kW");
    for (int column = 0; column < 3; ++column) {
        const bool shown = three || column == 0;
        const QString noData = QStringLiteral("- -");
        m_table->setText(0, column, shown ? QStringLiteral("%1 %2").arg(number(rows, kApparent + column), apparent) : noData);
        m_table->setText(1, column, shown ? QStringLiteral("%1 %2").arg(number(rows, kActive + column), active) : noData);
        // The closing percent sign stays in the text because arg() only replaces a percent sign
        // followed by a digit.
        m_table->setText(2, column, shown ? QStringLiteral("%1 %").arg(number(rows, kLoad + column)) : noData);
    }
}

void wgtLoad::clearValues()
{
    BlankState::show({ui->phaseA, ui->phaseB, ui->phaseC});
    BlankState::show(*m_table, 3, 3, BlankState::kMark);
}
