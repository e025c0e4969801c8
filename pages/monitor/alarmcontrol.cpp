#include "alarmcontrol.h"
#include "ui_alarmcontrol.h"

#include <QDebug>
#include <QFont>
#include <QPainter>
#include <QStyleOption>

#include "CommunicateInterface.h"
#include "CustomEventType.h"
#include "RequestRecord.h"
#include "appcontext.h"

namespace {

const char *const kAlarmList = "1000";   // the panel's list of active alarms
constexpr int kLocalDevice = 0;
constexpr int kRowsShown = 3;
constexpr int kAlarmTextCell = 2;

} // namespace

AlarmControl::AlarmControl(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::AlarmControl)
    , m_dataRecv(nullptr)
    , m_poll(this, [this] { requestData(); })
{
    initUi();
    // One row per alarm of the JSON list.
    m_dataRecv.setRecvType(DataRecv::eRecvAlarmList);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &AlarmControl::getSocketData);
}

AlarmControl::~AlarmControl()
{
    delete ui;
}

void AlarmControl::initUi()
{
    ui->setupUi(this);
    m_msgLabels = {ui->lblAlarmMsg, ui->lblAlarmMsg_2, ui->lblAlarmMsg_3};
    m_badgeLabels = {ui->lblNo_1, ui->lblNo_2, ui->lblNo_3};
    QFont font;
    font.setPixelSize(18);
    for (int i = 0; i < kRowsShown; ++i) {
        m_msgLabels[i]->setFont(font);
        // Alarm texts come from the device's words: never rich text.
        m_msgLabels[i]->setTextFormat(Qt::PlainText);
        // A long alarm name must not widen the box and move the page's split.
        m_msgLabels[i]->setSizePolicy(QSizePolicy::Ignored, m_msgLabels[i]->sizePolicy().verticalPolicy());
        m_badgeLabels[i]->setFont(font);
        m_badgeLabels[i]->setStyleSheet(QString());
    }
}

void AlarmControl::requestData()
{
    AppContext *context = AppContext::current();
    if (!context || !context->communicate)
        return;
    const QString ids = QString::fromLatin1(kAlarmList);
    RequestRecord cmd = RequestRecord::read(ids, m_poll.nextFrameId(), kLocalDevice);
    context->communicate->sendCmdData(&cmd, &m_dataRecv);
    qDebug() << 72 << "frameId=" << cmd.frameId << "varId=" << ids;
}

void AlarmControl::getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId)
{
    if (!m_poll.accepts(frameId, newData.size()))
        return;
    parseSocketData(newData, m_shown, &m_rows, sts);
    showAlarmRows();
}

void AlarmControl::showAlarmRows()
{
    if (!m_shown)
        return;
    // Shown from every reply: a style sheet set again is parsed and polished again, so only
    // rows that changed get one.
    const QString badge = QStringLiteral("border-image: url(:/image/redAlm.png);");
    const int shown = qMin(m_rows.size(), kRowsShown);
    for (int i = 0; i < kRowsShown; ++i) {
        const bool used = i < shown;
        setSheet(m_msgLabels[i], used ? QStringLiteral("color:%1;").arg(m_rows.at(i).color) : QString());
        setSheet(m_badgeLabels[i], used ? badge : QString());
        m_msgLabels[i]->setText(used ? m_rows.at(i).cells.value(kAlarmTextCell) : QString());
    }
}

void AlarmControl::setSheet(QWidget *widget, const QString &sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

void AlarmControl::clearValues()
{
    for (int i = 0; i < kRowsShown; ++i) {
        setSheet(m_badgeLabels[i], QString());
        m_msgLabels[i]->clear();
    }
}

bool AlarmControl::event(QEvent *e)
{
    if (e->type() == QEvent::Type(eEventDevConnect)) {
        clearValues();
        return true;
    }
    return QWidget::event(e);
}

void AlarmControl::paintEvent(QPaintEvent *e)
{
    // A plain QWidget subclass paints no style sheet of its own: the border picture needs this.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(e);
}

void AlarmControl::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    m_shown = true;
    m_poll.shown();
}

void AlarmControl::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    m_shown = false;
    m_poll.hidden();
}
