/*
 * Polls the readings of the selected module and shows them on three gauges, in a table of four
 * rows by three phases and, where the layout asks for it, as two versions. The poll calls getVal,
 * which requests the ids that idList puts together; the reply comes to getSocketData, which fills
 * the widgets. The order of the ids fixes the row numbers used there: the scale, four version rows
 * if any, then twelve measurements. A change in idList must therefore be matched in replyRows,
 * getSocketData and updateTable.
 */
#include "modopview.h"

#include <QDebug>

#include <cmath>

#include "CommunicateInterface.h"
#include "RequestRecord.h"
#include "appcontext.h"
#include "blankstate.h"
#include "modglobals.h"
#include "ui_wgtmodop.h"
#include "words.h"

namespace {

constexpr int kVersionBase = 11161;
constexpr int kVersionStride = 77;
constexpr int kBlockStride = 20;
// Four quantities for three phases. The first measurement row is found by counting back this many
// from the end of the reply.
constexpr int kBlockIds = 12;
constexpr int kColumnWidth = 270;

// One format per table row, in the order the quantities come in the reply.
const char *const kFormats[] = {"%1 V", "%1 A", "%1 Hz", "PF= %1"};

// The value of a reply row lies under the key "0". Without that key the text is empty and the
// number conversions make it 0. The row itself must exist, so the row count is checked first.
QString rowText(const QList<QMap<QString, QString> > &rows, int row)
{
    return rows.at(row).value(QStringLiteral("0"));
}

// A caption word followed by ":", empty without the word.
QString caption(int number)
{
    const QString text = word(number);
    return text.isEmpty() ? QString() : text + QLatin1Char(':');
}

} // namespace

ModOpView::ModOpView(const ViewLayout &view, QWidget *parent)
    : QWidget(parent)
    , m_layout(view)
    , ui(new Ui::wgtModOp)
    , m_poll(this, [this] { getVal(); }, [this] { clearValues(); })
{
    // Builds m_table, which clearValues writes to, so it has to come first.
    initUi();
    clearValues();
    m_dataRecv.setRecvType(DataRecv::eRecvData);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &ModOpView::getSocketData);
    // Only the input view has words of its own. Twice at once, then once per tick.
    std::function<void()> retranslate;
    if (m_layout.versions)
        retranslate = [this] { retranslateUi(); };
    m_poll.followOwner(retranslate, 2);
}

ModOpView::~ModOpView()
{
    delete ui;
}

QString ModOpView::idList(const ViewLayout &view, int module)
{
    if (!ModLayout::supported(module))
        return QString();
    const QString measurements = ModLayout::block(view.blockBase, kBlockStride, kBlockIds, module);
    if (!view.versions)
        return QStringLiteral("%1,%2").arg(view.scaleId).arg(measurements);
    return QStringLiteral("%1,%2,%3")
        .arg(view.scaleId)
        .arg(ModLayout::block(kVersionBase, kVersionStride, 4, module), measurements);
}

void ModOpView::initUi()
{
    ui->setupUi(this);
    QFont font = this->font();
    font.setPixelSize(18);
    for (QLabel *label : {ui->lblTitleA, ui->lblTitleB, ui->lblTitleC})
        label->setFont(font);
    if (m_layout.versions) {
        for (QLabel *label : {ui->lblCtrlVer, ui->lblCtrlVerVal, ui->lblIRecVer, ui->lblIRecVerVal})
            label->setFont(font);
    }
    m_table = std::make_unique<ValueTable>(ui->tableView, 3, this, kColumnWidth);
    if (m_layout.versions)
        retranslateUi();
}

void ModOpView::getVal()
{
    // The module is read again for each request, so a new selection takes effect at the next poll.
    // An unsupported module gives no ids and nothing is sent.
    const QString ids = idList(m_layout, modCurrentId);
    AppContext *context = AppContext::current();
    if (ids.isEmpty() || !context || !context->communicate)
        return;
    RequestRecord cmd = RequestRecord::read(ids, m_poll.nextFrameId());
    context->communicate->sendCmdData(&cmd, &m_dataRecv);
    qDebug() << m_layout.logNumber << ids;
}

void ModOpView::getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId)
{
    Q_UNUSED(sts)
    if (!m_poll.accepts(frameId, newData.size(), replyRows(m_layout)))
        return;
    // Full scale is 1.5 times the reference, toward zero; a reference that is no whole number
    // gives 0, which the gauge turns into its own full range.
    const int end = int(std::trunc(rowText(newData, 0).toUInt() * 1.5));
    for (Dial *dial : {ui->phaseA, ui->phaseB, ui->phaseC})
        dial->setRange(0, end);
    if (m_layout.versions) {
        // Joins two rows as numbers: "2" and "07" become V2.7.
        auto version = [&newData](int row) {
            return QStringLiteral("V%1.%2").arg(rowText(newData, row).toInt()).arg(rowText(newData, row + 1).toInt());
        };
        ui->lblCtrlVerVal->setText(version(1));
        ui->lblIRecVerVal->setText(version(3));
    }
    // The first measurement row: 17 - 12 = 5 with versions, 13 - 12 = 1 without. The three
    // voltages come first and feed the gauges.
    const int first = replyRows(m_layout) - kBlockIds;
    ui->phaseA->setValue(rowText(newData, first).toDouble());
    ui->phaseB->setValue(rowText(newData, first + 1).toDouble());
    ui->phaseC->setValue(rowText(newData, first + 2).toDouble());
    updateTable(newData);
}

void ModOpView::updateTable(const QList<QMap<QString, QString> > &newData)
{
    const int first = replyRows(m_layout) - kBlockIds;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The rows run phase by phase within each quantity. The frequency of the second phase
            // (row 2, column 1) is first + 7: reply row 12 with versions, 8 without. It is shown
            // with up to six significant digits.
            const double value = rowText(newData, first + 3 * row + column).toDouble();
            m_table->setText(row, column, QString::fromLatin1(kFormats[row]).arg(value, 0, 'g', 6));
        }
    }
}

void ModOpView::retranslateUi()
{
    ui->lblCtrlVer->setText(caption(3345));
    ui->lblIRecVer->setText(caption(3346));
}

void ModOpView::clearValues()
{
    if (m_layout.versions)
        BlankState::show({ui->lblCtrlVerVal, ui->lblIRecVerVal});
    BlankState::show({ui->phaseA, ui->phaseB, ui->phaseC});
    BlankState::show(*m_table, 4, 3);
}

void ModOpView::setPhaseNames(int style)
{
    static const char *const names[][3] = {{"A", "B", "C"}, {"R", "S", "T"}, {"U", "V", "W"}, {"L1", "L2", "L3"}};
    // An unknown style leaves the titles as they are; 1, for example, gives R, S and T.
    if (style < 0 || style > 3)
        return;
    ui->lblTitleA->setText(QString::fromLatin1(names[style][0]));
    ui->lblTitleB->setText(QString::fromLatin1(names[style][1]));
    ui->lblTitleC->setText(QString::fromLatin1(names[style][2]));
}
