/*
 * Draws moving dashed lines among picture cells, driven by two clocks. The poll calls
 * requestData(), and getSocketData() stores the reply in m_codes; the 500 ms timer calls
 * animateStep(), which takes pictures and lines from m_codes and shifts the dash. paintEvent()
 * only reads m_codes and m_dashPattern, so a change to either needs an update() to show.
 */
#include "wgtflow.h"
#include "ui_wgtflow.h"

#include <QDebug>
#include <QPainter>
#include <QPen>
#include <QTimerEvent>

#include "CommunicateInterface.h"
#include "RequestRecord.h"
#include "appcontext.h"

namespace {

constexpr int kAnimIntervalMs = 500;
constexpr int kLineWidth = 4;
const QColor kCellColor(QStringLiteral("#BDD2E9"));
const QColor kLineColor(QStringLiteral("#0C1D3C"));

} // namespace

wgtFlow::wgtFlow(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::wgtFlow)
    , m_dataRecv(nullptr)
    , m_poll(this, [this] { requestData(); }, [this] { clearValues(); })
{
    initUi();
    m_dashPattern = {2.0, 2.0, 2.0, 2.0};
    m_dataRecv.setRecvType(DataRecv::eRecvData);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &wgtFlow::getSocketData);
    m_animTimerId = startTimer(kAnimIntervalMs);
    m_poll.followOwner();
}

wgtFlow::~wgtFlow()
{
    delete ui;
}

void wgtFlow::initUi()
{
    ui->setupUi(this);
    const QList<QPair<cusLable *, QString> > cells{
        {ui->lblOP_2, QStringLiteral(":/image/radio.png")},
        {ui->lblOP_3, QStringLiteral(":/image/radio.png")},
        {ui->lblRec, QStringLiteral(":/image/Rectify.png")},
        {ui->lblBatt, QStringLiteral(":/image/Battery.png")},
        {ui->label, QStringLiteral(":/image/MaintainSwitchOpen.png")},
        {ui->lblByp, QStringLiteral(":/image/BypassSwitch.png")},
        {ui->lblInv, QStringLiteral(":/image/Inverter.png")},
        {ui->lblOP, QStringLiteral(":/image/Electricity.png")}};
    // These are the starting pictures. The ones of lblRec, lblInv, lblBatt and label change later
    // with the state codes; the other four stay as set here.
    for (const auto &cell : cells) {
        cell.first->setBgColor(kCellColor);
        cell.first->setImage(cell.second);
    }
}

void wgtFlow::requestData()
{
    AppContext *context = AppContext::current();
    if (!context || !context->communicate)
        return;
    const QString ids = QString::fromLatin1(FlowLines::kIdList);
    RequestRecord cmd = RequestRecord::read(ids, m_poll.nextFrameId());
    context->communicate->sendCmdData(&cmd, &m_dataRecv);
    qDebug() << 94 << ids;
}

void wgtFlow::getSocketData(QList<QMap<QString, QString> > &newData, StsVal, int frameId)
{
    if (!m_poll.accepts(frameId, newData.size(), FlowLines::kRows))
        return;
    m_codes = FlowLines::fromRows(newData);
    // Only the switch follows the reply at once; the other cells and the lines follow at the
    // next animation step.
    ui->label->setImage(m_codes.maintSwitchCode == FlowLines::kMaintSwitchClosed
                            ? QStringLiteral(":/image/MaintainSwitchClose.png")
                            : QStringLiteral(":/image/MaintainSwitchOpen.png"));
}

// No power path and the plain pictures: the diagram shows no state of its own.
void wgtFlow::clearValues()
{
    m_codes = FlowLines::Codes();
    ui->label->setImage(QStringLiteral(":/image/MaintainSwitchOpen.png"));
    updateImages();
    // Repaints the whole widget, since lines just dropped from m_codes would otherwise stay until
    // the next animation step.
    update();
}

void wgtFlow::updateImages()
{
    ui->lblRec->setImage(FlowLines::statePicture(QStringLiteral(":/image/Rectify"), m_codes.rectifierCode));
    ui->lblInv->setImage(FlowLines::statePicture(QStringLiteral(":/image/Inverter"), m_codes.inverterCode));
    ui->lblBatt->setImage(FlowLines::statePicture(QStringLiteral(":/image/Battery"), m_codes.batteryCode));
}

void wgtFlow::animateStep()
{
    updateImages();
    // (2,2) -> (0,1) -> (0,2) -> (1,2) -> (2,2): the dash moves 4 px a step, a period in 2 s.
    if (m_dashA == 2 && m_dashB == 2) {
        m_dashA = 0;
        m_dashB = 1;
    } else if (m_dashA == 0 && m_dashB == 1) {
        m_dashB = 2;
    } else if (m_dashA == 0 && m_dashB == 2) {
        m_dashA = 1;
    } else {
        m_dashA = 2;
        m_dashB = 2;
    }
    // Lengths count in pen widths and add up to 4, which is 16 px at a width of 4. State (0,1)
    // gives {0,1,2,1}: no dash, a gap of 1, a dash of 2, a gap of 1, so the dash that began at 0
    // in state (2,2) now begins 4 px further on.
    m_dashPattern = {double(m_dashA), double(m_dashB), double(2 - m_dashA), double(2 - m_dashB)};
    // Only the lines move: repaint what they cover now and what they covered before, not the
    // cells beneath the whole diagram.
    const QRegion lines = linesRegion();
    // A path that has gone out of use is in m_linesDrawn only; without that part its last dashes
    // would stay on screen.
    update(lines + m_linesDrawn);
    m_linesDrawn = lines;
}

// Joins one rectangle per segment in use. normalized() matters for a segment drawn upward or to
// the left: (10,50) to (10,20) has a height of -29 before it. The 4 px margin covers the half pen
// width of 2 px and the smoothed edge.
QRegion wgtFlow::linesRegion() const
{
    QRegion region;
    for (FlowLines::Set set : FlowLines::activeSets(m_codes)) {
        for (const QLine &segment : FlowLines::segments(set))
            region += QRect(segment.p1(), segment.p2()).normalized().adjusted(-kLineWidth, -kLineWidth, kLineWidth, kLineWidth);
    }
    return region;
}

// The timer runs from construction on, shown or hidden; update() does nothing on a hidden widget.
void wgtFlow::timerEvent(QTimerEvent *e)
{
    if (e->timerId() == m_animTimerId)
        animateStep();
}

void wgtFlow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen;
    pen.setDashPattern(m_dashPattern);
    pen.setWidth(kLineWidth);
    pen.setColor(kLineColor);
    painter.setPen(pen);
    const QVector<FlowLines::Set> sets = FlowLines::activeSets(m_codes);
    for (FlowLines::Set set : sets) {
        painter.save();
        // The pattern starts afresh at a segment's first point and the dash moves towards the
        // second, so the order of the two points sets the direction of flow.
        for (const QLine &segment : FlowLines::segments(set))
            painter.drawLine(segment);
        painter.restore();
    }
}
