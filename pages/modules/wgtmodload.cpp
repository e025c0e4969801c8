/*
 * Polls twelve values of the current module and shows them in a table of four quantities by three
 * phases, with the last three also driving the rings. getVal sends the request, getSocketData
 * takes the reply once m_poll accepts it, and clearValues blanks rings and table alike. The reply
 * is ordered by quantity first, then by phase.
 */
#include "wgtmodload.h"


#include "CommunicateInterface.h"
#include "RequestRecord.h"
#include "appcontext.h"
#include "blankstate.h"
#include "modglobals.h"
#include "ui_wgtmodload.h"

namespace {

constexpr int kRows = 12;
constexpr int kColumnWidth = 270;
// One format per table row, in the order of the reply's quantities; updateTable picks it by row
// number.
const char *const kFormats[] = {"%1 kVA", "%1 kW", "%1 kVar", "%1 %"};

QString rowText(const QList<QMap<QString, QString> > &rows, int row)
{
    return rows.at(row).value(QStringLiteral("0"));
}

} // namespace

wgtModLoad::wgtModLoad(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::wgtModLoad)
    , m_poll(this, [this] { getVal(); }, [this] { clearValues(); })
{
    initUi();
    clearValues();
    m_dataRecv.setRecvType(DataRecv::eRecvData);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &wgtModLoad::getSocketData);
    // Twice at once, then once per tick.
    m_poll.followOwner(nullptr, 2);
}

wgtModLoad::~wgtModLoad()
{
    // Frees only the struct of pointers. The widgets it points to are children of this widget and
    // are deleted by the QWidget destructor.
    delete ui;
}

QString wgtModLoad::idList(int module)
{
    return ModLayout::supported(module) ? ModLayout::block(10788, 20, kRows, module) : QString();
}

void wgtModLoad::initUi()
{
    ui->setupUi(this);
    QFont font = this->font();
    font.setPixelSize(18);
    for (QLabel *label : {ui->lbltitle_A, ui->lbltitle_B, ui->lbltitle_C})
        label->setFont(font);
    for (QRoundProgressBar *ring : {ui->phaseA, ui->phaseB, ui->phaseC}) {
        ring->setRange(0.0, 150.0);
        ring->setLoadColorMode(1);
    }
    // Built after setupUi, which creates the view it wraps, and before the constructor's
    // clearValues, which dereferences it.
    m_table = std::make_unique<ValueTable>(ui->tableView, 3, this, kColumnWidth);
}

void wgtModLoad::getVal()
{
    const QString ids = idList(modCurrentId);
    AppContext *context = AppContext::current();
    if (ids.isEmpty() || !context || !context->communicate)
        return;
    RequestRecord cmd = RequestRecord::read(ids, m_poll.nextFrameId());
    context->communicate->sendCmdData(&cmd, &m_dataRecv);
}

void wgtModLoad::getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId)
{
    Q_UNUSED(sts)
    if (!m_poll.accepts(frameId, newData.size(), kRows))
        return;
    // Rows 9 to 11 are the percentages, the same ones updateTable puts in its last row. Text that
    // is not a number reads as 0.
    setLoadA(rowText(newData, 9).toFloat());
    setLoadB(rowText(newData, 10).toFloat());
    setLoadC(rowText(newData, 11).toFloat());
    updateTable(newData);
}

void wgtModLoad::updateTable(const QList<QMap<QString, QString> > &newData)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Row 2, column 1 reads reply row 7, the kVar value of the second phase. The 'g'
            // format with 6 digits drops trailing zeros, so 12.50 shows as 12.5 kVar.
            const double value = rowText(newData, 3 * row + column).toDouble();
            m_table->setText(row, column, QString::fromLatin1(kFormats[row]).arg(value, 0, 'g', 6));
        }
    }
}

void wgtModLoad::clearValues()
{
    BlankState::show({ui->phaseA, ui->phaseB, ui->phaseC});
    BlankState::show(*m_table, 4, 3);
}

void wgtModLoad::setPhaseNames(int style)
{
    static const char *const names[][3] = {{"A", "B", "C"}, {"R", "S", "T"}, {"U", "V", "W"}, {"L1", "L2", "L3"}};
    // An unknown style leaves the present titles as they are; style 1 gives R, S and T.
    if (style < 0 || style > 3)
        return;
    ui->lbltitle_A->setText(QString::fromLatin1(names[style][0]));
    ui->lbltitle_B->setText(QString::fromLatin1(names[style][1]));
    ui->lbltitle_C->setText(QString::fromLatin1(names[style][2]));
}

void wgtModLoad::setLoadA(float value)
{
    ui->phaseA->setValue(double(value));
}

void wgtModLoad::setLoadB(float value)
{
    ui->phaseB->setValue(double(value));
}

void wgtModLoad::setLoadC(float value)
{
    ui->phaseC->setValue(double(value));
}
