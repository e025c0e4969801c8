/*
 * Draws three traces of 120 samples each from one 360-row reply. getCurrentID picks which of three
 * id groups is read, getVal sends the request, and getSocketData cuts the reply into the three
 * traces that updateTraces plots. The widget filters its own events to start and stop the polling
 * and to wipe the traces when a device connects. Clearing goes through updateTraces too, so the
 * plot and the stored traces stay the same.
 */
#include "wgtwaveformview.h"

#include <QDebug>
#include <QEvent>

#include <cmath>

#include "CommunicateInterface.h"
#include "CustomEventType.h"
#include "RequestRecord.h"
#include "appcontext.h"
#include "qcustomplot.h"
#include "ui_wgtwaveformview.h"

namespace {

constexpr int kSamples = 120;
constexpr int kRows = 3 * kSamples;
const QColor kColours[3] = {QColor(224, 224, 53), QColor(33, 224, 125), QColor(254, 65, 65)};

void dressAxis(QCPAxis *axis)
{
    QPen black;
    black.setColor(Qt::black);
    axis->setVisible(true);
    axis->setBasePen(black);
    axis->setTickPen(black);
    axis->setSubTickPen(black);
    axis->setTicks(true);
    axis->setTickLabelColor(QColor(QStringLiteral("#080808")));
    QFont font;
    font.setPixelSize(16);
    axis->setTickLabelFont(font);
    axis->setUpperEnding(QCPLineEnding(QCPLineEnding::esSpikeArrow, 8, 10, false));
    axis->grid()->setVisible(false);
}

} // namespace

wgtWaveFormView::wgtWaveFormView(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::wgtWaveFormView)
    , m_poll(this, [this] { getVal(); }, [this] { clearTraces(); })
{
    initUi();
    m_dataRecv.setRecvType(DataRecv::eRecvData);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &wgtWaveFormView::getSocketData);
}

wgtWaveFormView::~wgtWaveFormView()
{
    delete ui;
}

QString wgtWaveFormView::idsOf(int group)
{
    // Each range holds 360 ids, 120 for each phase in turn: in group 0, A is 12243-12362, B is
    // 12363-12482 and C is 12483-12602. An unknown group gives an empty text, on which getVal
    // sends nothing.
    switch (group) {
    case 0:
        return QStringLiteral("12243-12602");
    case 1:
        return QStringLiteral("12603-12962");
    case 2:
        return QStringLiteral("12963-13322");
    default:
        return QString();
    }
}

double wgtWaveFormView::sample(const QString &text)
{
    // The device text is an unsigned 16-bit word holding a signed sample: "300" stays 300, "65535"
    // becomes -1 and "40000" becomes -25536. Unreadable text gives 0.
    return double(qint16(quint16(text.toInt(nullptr, 10) & 0xFFFF)));
}

bool wgtWaveFormView::yRange(const QVector<double> &a, const QVector<double> &b, const QVector<double> &c,
                             double *limit)
{
    // By magnitude, so negative peaks are not cut off.
    double largest = 0;
    for (const QVector<double> *trace : {&a, &b, &c}) {
        for (double v : *trace)
            largest = qMax(largest, std::fabs(v));
    }
    // Flat or empty traces would give an axis of no height; limit is left untouched and the caller
    // keeps the range it had. Otherwise peaks of 300 and -325 give 390, a fifth above the larger.
    if (largest == 0)
        return false;
    *limit = 1.2 * largest;
    return true;
}

QVector<double> wgtWaveFormView::trace(int phase) const
{
    // Any phase other than 0 or 1 gives trace C.
    return phase == 0 ? m_traceA : phase == 1 ? m_traceB : m_traceC;
}

void wgtWaveFormView::initUi()
{
    ui->setupUi(this);
    // The widget watches itself, so eventFilter sees its show, hide and device events before the
    // normal handlers do.
    installEventFilter(this);
    QFont font = this->font();
    font.setPixelSize(16);
    for (QLabel *label : {ui->label_phA, ui->label_phB, ui->label_phC, ui->label_A, ui->label_B, ui->label_C,
                          ui->label_phA_2, ui->label_phB_2, ui->label_phC_2, ui->label_A_2, ui->label_B_2,
                          ui->label_C_2})
        label->setFont(font);
    for (QLabel *label : {ui->label_phA, ui->label_phB, ui->label_phC, ui->label_A, ui->label_B, ui->label_C})
        label->hide();

    QCustomPlot *plot = ui->customPlot;
    plot->legend->setVisible(false);
    // The order of creation matters: updateTraces reaches the graphs by index, so graph 0 is trace
    // A with the first colour.
    for (const QColor &colour : kColours) {
        QCPGraph *graph = plot->addGraph(plot->xAxis, plot->yAxis);
        graph->setPen(QPen(colour, 1));
    }
    dressAxis(plot->xAxis);
    dressAxis(plot->yAxis);
    plot->setBackground(QBrush(Qt::transparent));
    plot->setStyleSheet(QStringLiteral("background: transparent;"));
    QSharedPointer<QCPAxisTickerFixed> ticker(new QCPAxisTickerFixed);
    ticker->setTickStep(1);
    // Lets the step grow to whole multiples of 1, aiming at about 6 ticks; a strict step of 1
    // would crowd the axis with a tick for every sample.
    ticker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    ticker->setTickCount(6);
    plot->xAxis->setTicker(ticker);
    plot->xAxis->setRange(0, kSamples);
}

void wgtWaveFormView::getCurrentID(int id)
{
    // Set before polling, as getVal reads the group when it builds the request.
    m_group = id;
    m_poll.poll();
}

void wgtWaveFormView::getVal()
{
    const QString ids = idsOf(m_group);
    AppContext *context = AppContext::current();
    if (ids.isEmpty() || !context || !context->communicate)
        return;
    RequestRecord cmd = RequestRecord::read(ids, m_poll.nextFrameId());
    context->communicate->sendCmdData(&cmd, &m_dataRecv);
    qDebug() << 183 << ids;
}

void wgtWaveFormView::getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId)
{
    Q_UNUSED(sts)
    if (!m_poll.accepts(frameId, newData.size(), kRows))
        return;
    m_traceA.clear();
    m_traceB.clear();
    m_traceC.clear();
    for (int row = 0; row < kRows; ++row) {
        // Rows 0 to 119 go to A, 120 to 239 to B and 240 to 359 to C.
        QVector<double> &trace = row < kSamples ? m_traceA : row < 2 * kSamples ? m_traceB : m_traceC;
        trace.append(sample(newData.at(row).value(QStringLiteral("0"))));
    }
    updateTraces();
}

void wgtWaveFormView::updateTraces()
{
    QCustomPlot *plot = ui->customPlot;
    double limit = 0;
    // One range centred on zero for all three traces keeps their heights comparable.
    if (yRange(m_traceA, m_traceB, m_traceC, &limit))
        plot->yAxis->setRange(-limit, limit);
    QVector<double> keys(kSamples);
    for (int j = 0; j < kSamples; ++j)
        keys[j] = j;
    const QVector<double> *traces[3] = {&m_traceA, &m_traceB, &m_traceC};
    // The keys are cut to the length of the trace, so a cleared trace gets no keys and its graph
    // empties. The last argument says the keys are already ascending, which spares a sort.
    for (int i = 0; i < 3; ++i)
        plot->graph(i)->setData(keys.mid(0, traces[i]->size()), *traces[i], true);
    // Queued, so several updates in one pass of the event loop cost a single redraw.
    plot->replot(QCustomPlot::rpQueuedRefresh);
}

void wgtWaveFormView::clearTraces()
{
    m_traceA.clear();
    m_traceB.clear();
    m_traceC.clear();
    updateTraces();
}

bool wgtWaveFormView::eventFilter(QObject *watched, QEvent *event)
{
    // Samples from before the connection are dropped at once, without waiting for a reply.
    if (watched == this && event->type() == QEvent::Type(eEventDevConnect))
        clearTraces();
    if (watched == this && event->type() == QEvent::Show)
        m_poll.shown();
    else if (watched == this && event->type() == QEvent::Hide)
        m_poll.hidden();
    // The base filter returns false, so the events noticed above still reach the widget's usual
    // handling.
    return QWidget::eventFilter(watched, event);
}
