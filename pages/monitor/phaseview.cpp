/*
 * Polls one set of values and spreads each accepted reply over three gauges and a value table; a
 * PhaseViewTable tells which ids to ask for and where in the reply the values sit. The poll object
 * calls getVal() to send a request, the reply comes back through m_dataRecv to getSocketData(),
 * and clearValues() blanks the display. Derived views add fields of their own through the three
 * extras hooks.
 */
#include "phaseview.h"


#include <cmath>

#include "CommunicateInterface.h"
#include "LanguageInterface.h"
#include "RequestRecord.h"
#include "appcontext.h"
#include "blankstate.h"
#include "ui_wgtbypass.h"
#include "valueformat.h"
#include "words.h"

namespace {
const QString &kNoData = BlankState::kMark;
}

PhaseView::PhaseView(const PhaseViewTable &table, int index, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::wgtBypass)
    , m_index(index)
    , m_spec(table)
    , m_poll(this, [this] { getVal(); }, [this] { clearValues(); })
{
    ui->setupUi(this);
    QFont font = this->font();
    font.setPixelSize(18);
    for (Dial *dial : {ui->phaseA, ui->phaseB, ui->phaseC})
        dial->setUnit(QStringLiteral("V"));
    for (QLabel *label : {ui->lblTitleA, ui->lblTitleB, ui->lblTitleC, ui->lblCtrlVer, ui->lblCtrlVerVal,
                          ui->lblIRecVer, ui->lblIRecVerVal, ui->lblInvVer, ui->lblInvVerVal})
        label->setFont(font);
    m_table = std::make_unique<ValueTable>(ui->tableView, 3, this);
    // Only the bypass view shows the information fields.
    if (m_spec.ratedCaption) {
        for (QLabel *label : {ui->lblCtrlVer, ui->lblIRecVer, ui->lblInvVer, ui->lblIRecVerVal, ui->lblInvVerVal,
                              ui->lblCtrlVerVal})
            label->hide();
    }
    m_dataRecv.setRecvType(DataRecv::eRecvData);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &PhaseView::getSocketData);
    m_poll.followOwner([this] { retranslateUi(); });
    // The extras are the view's own: it blanks them at the end of its construction.
    clearValues();
}

PhaseView::~PhaseView()
{
    delete ui;
}

// QList::at() does not check its index in a release build, so instance code comes here only after
// accepts() has been given the expected row count. A row without the key "0" yields an empty
// string, which the number conversions read as 0.
QString PhaseView::value(const QList<QMap<QString, QString> > &rows, int position)
{
    return rows.at(position).value(QStringLiteral("0"));
}

QString PhaseView::number(const QList<QMap<QString, QString> > &rows, int position)
{
    return formatValue(value(rows, position).toDouble());
}

// Rows holding 3 and 12 give "V3.12"; text that is no whole decimal number counts as 0.
QString PhaseView::version(const QList<QMap<QString, QString> > &rows, int major, int minor)
{
    return QStringLiteral("V%1.%2").arg(value(rows, major).toInt(nullptr, 10)).arg(value(rows, minor).toInt(nullptr, 10));
}

bool PhaseView::threePhase(const QList<QMap<QString, QString> > &rows, int position)
{
    return value(rows, position).toInt(nullptr, 10) == 7;
}

void PhaseView::getVal()
{
    AppContext *context = AppContext::current();
    if (!context || !context->communicate)
        return;
    // The frame number goes out with the request and comes back with the reply, where accepts()
    // judges it.
    RequestRecord cmd = RequestRecord::read(m_spec.ids, m_poll.nextFrameId());
    context->communicate->sendCmdData(&cmd, &m_dataRecv);
}

void PhaseView::getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId)
{
    Q_UNUSED(sts)
    if (!m_poll.accepts(frameId, newData.size(), m_spec.rows))
        return;
    updateExtras(newData);
    // 1.5 times the reference, toward zero; the gauge turns an end below 1 into 0 to 360.
    const int end = int(std::trunc(value(newData, m_spec.reference).toUInt(nullptr, 10) * 1.5));
    for (Dial *dial : {ui->phaseA, ui->phaseB, ui->phaseC})
        dial->setRange(0, end);
    const bool three = threePhase(newData, m_spec.phaseConfig);
    ui->phaseA->setValue(value(newData, m_spec.voltage).toDouble());
    if (three) {
        ui->phaseB->setValue(value(newData, m_spec.voltage + 1).toDouble());
        ui->phaseC->setValue(value(newData, m_spec.voltage + 2).toDouble());
    }
    // With one phase, B and C get no new value and are marked invalid; phase A is set either way.
    ui->phaseB->setDataValid(three);
    ui->phaseC->setDataValid(three);
    updateTable(newData, three);
}

// Column c of a line takes the reply row at first + c: with voltage at 6, phases A, B and C come
// from rows 6, 7 and 8. With one phase, columns 1 and 2 get the no-data mark instead. Row 4 is
// filled here only for a view with a rated caption.
void PhaseView::updateTable(const QList<QMap<QString, QString> > &rows, bool three)
{
    const struct {
        const char *format;
        int first;
    } lines[] = {{"%1 V", m_spec.voltage}, {"%1 A", m_spec.current}, {"%1 Hz", m_spec.frequency},
                 {"PF= %1", m_spec.powerFactor}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QString text = three || column == 0
                                     ? QString::fromLatin1(lines[row].format).arg(number(rows, lines[row].first + column))
                                     : kNoData;
            m_table->setText(row, column, text);
        }
    }
    if (m_spec.ratedCaption) {
        m_table->setText(4, 1, QStringLiteral("%1 V").arg(number(rows, m_spec.ratedVoltage)));
        m_table->setText(4, 2, QStringLiteral("%1 Hz").arg(number(rows, m_spec.ratedFrequency)));
    }
}

void PhaseView::retranslateUi()
{
    AppContext *context = AppContext::current();
    if (!context || !context->language)
        return;
    if (m_spec.ratedCaption)
        m_table->setText(4, 0, word(m_spec.ratedCaption));
    retranslateExtras();
}

void PhaseView::clearValues()
{
    BlankState::show({ui->phaseA, ui->phaseB, ui->phaseC});
    BlankState::show(*m_table, 4, 3, kNoData);
    // Column 0 of row 4 is left alone, because it holds the caption and not a value.
    if (m_spec.ratedCaption) {
        m_table->setText(4, 1, kNoData);
        m_table->setText(4, 2, kNoData);
    }
    clearExtras();
}

void PhaseView::updateExtras(const QList<QMap<QString, QString> > &rows)
{
    Q_UNUSED(rows)
}

void PhaseView::retranslateExtras()
{
}

// Does nothing unless overridden. The call that PhaseView's constructor makes through
// clearValues() lands here even for a derived view, whose own part does not exist yet at that
// point.
void PhaseView::clearExtras()
{
}
