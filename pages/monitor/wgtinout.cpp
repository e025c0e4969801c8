/*
 * Polls 28 device readings and spreads each reply over three dials, a load ring, a value table and
 * two version labels. A request leaves in getVal with a frame id from m_poll; the reply returns
 * through m_dataRecv to getSocketData, which drops it unless m_poll accepts it. Readings are found
 * purely by their position in the reply, so the id list, the cell rules and the position numbers
 * in getSocketData form one layout and must change together. clearValues blanks the view using the
 * same cell rules as the fill.
 */
#include "wgtinout.h"

#include <QDebug>

#include <cmath>

#include "CommunicateInterface.h"
#include "RequestRecord.h"
#include "appcontext.h"
#include "blankstate.h"
#include "ui_wgtinout.h"
#include "valueformat.h"
#include "words.h"

namespace {

// Positions count through this list in order: 10008 is 0, 10068 is 3, the range 10088-10099 covers
// 7 to 18, 10108 is 19 and 10010 is 27. An id inserted in the middle shifts every position after
// it.
const QString kIds = QStringLiteral(
    "10008,10171,10172,10068,10071,10074,10077,10088-10099,10108,10111,10114,10117,10128,10131,10137,10009,10010");
constexpr int kRows = 28;

// One value cell: its text and the positions of the reply that fill %1, %2, %3.
struct Cell {
    int row;
    int column;
    const char *format;
    QList<int> positions;
};

// Column by column, row by row; cell (3, 3) and row 4 have no rule and stay empty.
QList<Cell> cells(int index)
{
    const bool threePhaseMains = index == 4;
    const bool wholeUnits = index == 2;
    QList<Cell> list{
        {0, 0, "%1 V", {3}}, {1, 0, "%1 A", {4}}, {2, 0, "%1 Hz", {5}}, {3, 0, "PF= %1", {6}}};
    // Index 4 puts three readings in each of these cells, such as positions 7, 8 and 9 for the
    // voltage; otherwise only the first of each triple is shown.
    if (threePhaseMains)
        list << Cell{0, 1, "%1/%2/%3 V", {7, 8, 9}} << Cell{1, 1, "%1/%2/%3 A", {10, 11, 12}}
             << Cell{2, 1, "%1/%2/%3 Hz", {13, 14, 15}} << Cell{3, 1, "PF= %1/%2/%3 ", {16, 17, 18}};
    else
        list << Cell{0, 1, "%1 V", {7}} << Cell{1, 1, "%1 A", {10}} << Cell{2, 1, "%1 Hz", {13}}
             << Cell{3, 1, "PF= %1", {16}};
    list << Cell{0, 2, "%1 V", {19}} << Cell{1, 2, "%1 A", {20}} << Cell{2, 2, "%1 Hz", {21}}
         << Cell{3, 2, "PF= %1", {22}};
    list << Cell{0, 3, wholeUnits ? "%1 VA" : "%1 kVA", {23}} << Cell{1, 3, wholeUnits ? "%1 W" : "%1 kW", {24}}
         << Cell{2, 3, "%1 %", {25}};
    return list;
}

QString text(const QList<QMap<QString, QString> > &rows, int position)
{
    // A row without the key "0" gives an empty text, which the number conversions turn into 0.
    return rows.at(position).value(QStringLiteral("0"));
}

int wholeNumber(const QList<QMap<QString, QString> > &rows, int position)
{
    return text(rows, position).toInt(nullptr, 10);
}

// The upper end of a voltage gauge: 1.5 times the reference, toward zero; the gauge itself
// turns an end below 1 into its own range.
int gaugeEnd(int reference)
{
    // A reference of 230 gives 345; 115 gives 172.5, cut to 172.
    return int(std::trunc(reference * 1.5));
}

} // namespace

wgtInOut::wgtInOut(int index, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::wgtInOut)
    , m_poll(this, [this] { getVal(); }, [this] { clearValues(); })
    , m_index(index)
{
    // Must come before clearValues, which writes to the table that initUi creates.
    initUi();
    clearValues();
    m_dataRecv.setRecvType(DataRecv::eRecvData);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &wgtInOut::getSocketData);
    m_poll.followOwner([this] { retranslateUi(); });
}

wgtInOut::~wgtInOut()
{
    delete ui;
}

void wgtInOut::initUi()
{
    ui->setupUi(this);
    QFont font = this->font();
    font.setPixelSize(18);
    for (Dial *dial : {ui->phaseA, ui->phaseB, ui->phaseC})
        dial->setUnit(QStringLiteral("V"));
    for (QLabel *label : {ui->lblTitleA, ui->lblTitleB, ui->lblTitleC, ui->lblTitleD, ui->lblInvVer, ui->lblCtrlVer,
                          ui->lblInvVerVal, ui->lblCtrlVerVal})
        label->setFont(font);
    // The inverter version is device text.
    ui->lblInvVerVal->setTextFormat(Qt::PlainText);
    ui->phaseload->setRange(0.0, 150.0);
    ui->phaseload->setLoadColorMode(1);
    m_table = std::make_unique<ValueTable>(ui->tableView, 4, this);
    retranslateUi();
}

void wgtInOut::getVal()
{
    RequestRecord cmd = RequestRecord::read(kIds, m_poll.nextFrameId());
    AppContext::current()->communicate->sendCmdData(&cmd, &m_dataRecv);
}

void wgtInOut::getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId)
{
    Q_UNUSED(sts)
    qDebug() << 119 << newData.size();
    if (!m_poll.accepts(frameId, newData.size(), kRows))
        return;
    QList<double> values;
    values.reserve(kRows);
    for (int position = 0; position < kRows; ++position)
        values.append(text(newData, position).toDouble());

    ui->lblInvVerVal->setText(text(newData, 0));
    // Readings 3 and 12 give "V3.12"; a text that is not a whole number counts as 0.
    ui->lblCtrlVerVal->setText(
        QStringLiteral("V%1.%2").arg(wholeNumber(newData, 1)).arg(wholeNumber(newData, 2)));
    ui->phaseA->setValue(values.at(3));
    ui->phaseB->setValue(values.at(7));
    ui->phaseC->setValue(values.at(19));
    ui->phaseload->setValue(values.at(25));
    const int mains = wholeNumber(newData, 26);
    const int bypass = wholeNumber(newData, 27);
    // Phases A and C scale with the reading at position 27, phase B with the one at 26, so the
    // gauge ends follow the device's own references on each reply.
    ui->phaseA->setRange(0, gaugeEnd(bypass));
    ui->phaseB->setRange(0, gaugeEnd(mains));
    ui->phaseC->setRange(0, gaugeEnd(bypass));
    updateTable(values);
}

void wgtInOut::updateTable(const QList<double> &values)
{
    for (const Cell &cell : cells(m_index)) {
        QString text = QString::fromLatin1(cell.format);
        // arg() fills the lowest-numbered marker still left, so the positions must be listed in
        // marker order: the texts 230, 231 and 229 turn "%1/%2/%3 V" into "230/231/229 V".
        for (int position : cell.positions)
            text = text.arg(formatValue(values.at(position)));
        m_table->setText(cell.row, cell.column, text);
    }
}

void wgtInOut::retranslateUi()
{
    if (!AppContext::current()->language)
        return;
    ui->lblCtrlVer->setText(word("strFwVer") + QLatin1Char(':'));
    ui->lblInvVer->setText(word(3752) + QLatin1Char(':'));
    ui->lblTitleA->setText(word("strByp"));
    ui->lblTitleB->setText(word("strMainroad"));
    ui->lblTitleC->setText(word("strOp"));
    ui->lblTitleD->setText(word("strLoad"));
}

void wgtInOut::clearValues()
{
    BlankState::show({ui->lblInvVerVal, ui->lblCtrlVerVal, ui->phaseA, ui->phaseB, ui->phaseC, ui->phaseload});
    for (const Cell &cell : cells(m_index))
        m_table->setText(cell.row, cell.column, QString());
}

void wgtInOut::setPhaseNames(int style)
{
    static const QStringList names[] = {{"A", "B", "C"}, {"R", "S", "T"}, {"U", "V", "W"}, {"L1", "L2", "L3"}};
    // Any other style leaves the titles as they are and keeps the array index in range.
    if (style < 0 || style > 3)
        return;
    ui->lblTitleA->setText(names[style].at(0));
    ui->lblTitleB->setText(names[style].at(1));
    ui->lblTitleC->setText(names[style].at(2));
}
