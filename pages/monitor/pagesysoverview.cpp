/*
 * Polls one list of device values and spreads the reply over labels, rings and bars. requestData()
 * sends the id list of the page set, getSocketData() checks the reply and hands it to
 * showFullSet() or showSmallSet(), and both finish in showModelInfo(). The mode code and
 * self-aging answer of the last reading stay in members, because a later press on the model line
 * decides by them. A separate one-second timer drives the clock.
 */
#include "pagesysoverview.h"
#include "ui_pagesysoverview.h"

#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QTimerEvent>

#include <cmath>

#include "CommunicateInterface.h"
#include "appcontext.h"
#include "blankstate.h"
#include "RequestRecord.h"
#include "Tool.h"
#include "commandwrite.h"
#include "modelline.h"
#include "qroundprogressbar.h"
#include "registertext.h"
#include "words.h"

namespace {

// The show methods pick values by their position in these lists. In the full set, 10017 is row 9,
// 20008-20010 are rows 10 to 12, 10007 is row 19 and 20015 is row 20; inserting an id moves every
// row after it.
const char *const kIdsSmallSet = "10108-10110,10137-10139,10148,10149,10152,20014,20050-20054,20124";
const char *const kIdsFullSet =
    "10108-10110,10137-10139,10148,10149,10152,10017,20008-20010,20012,20062-20066,10007,20015";
// These are the lengths of the lists with their ranges expanded, and must change together with
// them.
constexpr int kRowsSmallSet = 16;
constexpr int kRowsFullSet = 21;
constexpr int kThreePhases = 7;
constexpr int kAnyUser = 0;
constexpr double kMaxBatteryVolts = 360;

// at() needs an existing row, so this may only run on a reply that passed the check in
// getSocketData(). A missing "0" key gives an empty text, which number() and code() turn into 0.
QString value(const QList<QMap<QString, QString> > &rows, int row)
{
    return rows.at(row).value(QStringLiteral("0"));
}

double number(const QList<QMap<QString, QString> > &rows, int row)
{
    return value(rows, row).toDouble();
}

int code(const QList<QMap<QString, QString> > &rows, int row)
{
    return value(rows, row).toInt();
}

QString oneDecimal(double v)
{
    return QString::number(v, 'f', 1);
}

QString volts(double v)
{
    return QStringLiteral("%1 V").arg(oneDecimal(v));
}

QStringList values(const QList<QMap<QString, QString> > &rows, int first, int count)
{
    QStringList out;
    for (int row = first; row < first + count; ++row)
        out.append(value(rows, row));
    return out;
}

// Truncated toward zero and held in the bar's range: a reading beyond it would otherwise be
// refused by the bar and leave the previous one standing.
void setBar(QProgressBar *bar, double v)
{
    const double held = std::isfinite(v) ? qBound(double(bar->minimum()), v, double(bar->maximum())) : 0.0;
    bar->setValue(int(held));
}

} // namespace

QString getDevImage(int model)
{
    if (model == 1)
        return QStringLiteral(":/image/dev_rack.png");
    if (model >= 2 && model <= 4)
        return QStringLiteral(":/image/dev_tower.png");
    return QStringLiteral(":/image/dev_modular.png");
}

PageSysOverview::PageSysOverview(int index, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PageSysOverview)
    , m_dataRecv(nullptr)
    , m_poll(this, [this] { requestData(); }, [this] { clearValues(); })
    , m_index(index)
{
    // The widgets must exist before clearValues() can blank them.
    initUi();
    clearValues();
    m_dataRecv.setRecvType(DataRecv::eRecvData);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &PageSysOverview::getSocketData);
    m_poll.followOwner([this] { retranslateUi(); });
    // The first timer tick comes only after a second, so the clock is filled once by hand.
    updateTime();
    m_clockTimerId = startTimer(1000);
}

PageSysOverview::~PageSysOverview()
{
    delete ui;
}

QString PageSysOverview::requestIds() const
{
    return QString::fromLatin1(fullSet() ? kIdsFullSet : kIdsSmallSet);
}

void PageSysOverview::initUi()
{
    ui->setupUi(this);
    setAttribute(Qt::WA_MouseTracking);

    QFont font;
    font.setPixelSize(18);
    for (QLabel *label : {ui->lblTime, ui->lblDate, ui->lblLoadA, ui->lblLoadB, ui->lblLoadC, ui->lblTitle,
                          ui->label_BattAVal_2, ui->label_BattBVal_2})
        label->setFont(font);
    // setFont() took a copy, so the labels above keep the normal weight. lblTitle is in both lists
    // and ends up bold.
    font.setWeight(QFont::Bold);
    for (QLabel *label : {ui->lblOp_A, ui->lblOp_B, ui->lblOp_C, ui->label_BattAVal, ui->label_BattBVal, ui->lblTitle})
        label->setFont(font);
    // Device text is shown as it is, never as rich text.
    for (QLabel *label : {ui->lblTitle, ui->lblOp_A, ui->lblOp_B, ui->lblOp_C, ui->label_BattAVal, ui->label_BattBVal})
        label->setTextFormat(Qt::PlainText);
    ui->lblTitle->clear();
    // A QLabel has no click signal; the press reaches askSelfAging() through eventFilter().
    ui->lblTitle->installEventFilter(this);

    ui->lblLoadA->setText(QStringLiteral("A"));
    ui->lblLoadB->setText(QStringLiteral("B"));
    ui->lblLoadC->setText(QStringLiteral("C"));

    for (QRoundProgressBar *ring : {ui->wgt_A, ui->wgt_A_2, ui->wgt_A_3}) {
        ring->setLoadColorMode(1);
        ring->setRange(0.0, 150.0);
    }
    ui->progressBatt->setRange(0, 100);
    ui->progressVol_2->setRange(0, int(kMaxBatteryVolts));
    ui->progressVol->setRange(0, int(kMaxBatteryVolts));

    if (fullSet()) {
        // Two voltages such as "-240.0/240.0V" need more than the form's 120 px at this font.
        const int needed = ui->label_BattBVal->fontMetrics().horizontalAdvance(QStringLiteral("-888.8/-888.8V"));
        // The width is measured with the bold font set above, so this has to follow setFont().
        // qMax() keeps the form's width where that is already larger.
        ui->label_BattBVal->setFixedWidth(qMax(ui->label_BattBVal->width(), needed + 6));
    } else {
        ui->lblLoadA->clear();
        ui->progressVol->hide();
        ui->widget_8->hide();
        ui->widget_9->hide();
    }
    retranslateUi();
    setDevicePicture();
}

void PageSysOverview::retranslateUi()
{
    ui->label_BattAVal_2->setText(word("strBatCap"));
    ui->label_BattBVal_2->setText(word(fullSet() ? "strPosNegVolt" : "strBattVolt"));
}

void PageSysOverview::setDevicePicture()
{
    const QPixmap picture(getDevImage(m_index));
    // The label's size is read once, after setupUi(); a later resize does not scale the picture
    // again.
    ui->lblModel->setPixmap(picture.scaled(ui->lblModel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PageSysOverview::updateTime()
{
    // Both labels use one reading of the clock, so time and date cannot fall on different sides of
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    ui->lblTime->setText(now.toString(QStringLiteral("hh:mm:ss")));
    ui->lblDate->setText(now.toString(QStringLiteral("yyyy/MM/dd")));
}

void PageSysOverview::requestData()
{
    AppContext *context = AppContext::current();
    if (!context || !context->communicate)
        return;
    // The frame id comes from m_poll, which gets the reply's id back in getSocketData() to judge
    // whether to accept it.
    RequestRecord cmd = RequestRecord::read(requestIds(), m_poll.nextFrameId());
    context->communicate->sendCmdData(&cmd, &m_dataRecv);
}

void PageSysOverview::getSocketData(QList<QMap<QString, QString> > &newData, StsVal, int frameId)
{
    if (!m_poll.accepts(frameId, newData.size(), fullSet() ? kRowsFullSet : kRowsSmallSet))
        return;
    if (fullSet())
        showFullSet(newData);
    else
        showSmallSet(newData);
}

void PageSysOverview::showFullSet(const QList<QMap<QString, QString> > &rows)
{
    ui->lblOp_A->setText(volts(number(rows, 0)));
    ui->wgt_A->setValue(number(rows, 3));
    // Unless the code is 7, phases B and C show dashes and their rings are marked invalid,
    // whatever the reply holds for them.
    const bool threePhases = code(rows, 19) == kThreePhases;
    if (threePhases) {
        ui->lblOp_B->setText(volts(number(rows, 1)));
        ui->lblOp_C->setText(volts(number(rows, 2)));
        ui->wgt_A_2->setValue(number(rows, 4));
        ui->wgt_A_3->setValue(number(rows, 5));
    } else {
        ui->lblOp_B->setText(QStringLiteral("- -"));
        ui->lblOp_C->setText(QStringLiteral("- -"));
    }
    ui->wgt_A_2->setDataValid(threePhases);
    ui->wgt_A_3->setDataValid(threePhases);

    const double positive = number(rows, 6);
    const double negative = number(rows, 7);
    ui->label_BattBVal->setText(QStringLiteral("%1/%2V").arg(oneDecimal(positive), oneDecimal(negative)));
    // The text keeps the sign while the bars show the magnitude: -240.0 fills 240 of 360.
    setBar(ui->progressVol_2, std::fabs(positive));
    setBar(ui->progressVol, std::fabs(negative));
    const double capacity = number(rows, 8);
    ui->label_BattAVal->setText(oneDecimal(capacity) + QLatin1Char('%'));
    setBar(ui->progressBatt, capacity);

    // Both members must be set before showModelInfo(), which reads them for the letter and the
    // question mark.
    m_modeCode = code(rows, 12);
    m_agingAnswer = code(rows, 13);
    showModelInfo(ModelLine::moduleCount(value(rows, 9)), code(rows, 10), code(rows, 11), code(rows, 20),
                  values(rows, 14, 5));
}

// Row 9 is the mode code here, rows 10 to 14 hold the name and row 15 the suffix. Modules and
// ratings are passed as 0 because the model line of these page sets does not use them.
void PageSysOverview::showSmallSet(const QList<QMap<QString, QString> > &rows)
{
    ui->lblOp_A->setText(volts(number(rows, 0)));
    ui->wgt_A->setValue(number(rows, 3));
    ui->lblOp_B->setText(QStringLiteral("- -"));
    ui->lblOp_C->setText(QStringLiteral("- -"));
    ui->wgt_A_2->setDataValid(false);
    ui->wgt_A_3->setDataValid(false);

    const double battery = number(rows, 6);
    ui->label_BattBVal->setText(oneDecimal(battery) + QLatin1Char('V'));
    setBar(ui->progressVol_2, std::fabs(battery));
    const double capacity = number(rows, 8);
    ui->label_BattAVal->setText(oneDecimal(capacity) + QLatin1Char('%'));
    setBar(ui->progressBatt, capacity);

    m_modeCode = code(rows, 9);
    showModelInfo(0, 0, 0, code(rows, 15), values(rows, 10, 5));
}

void PageSysOverview::showModelInfo(int modules, int rating1, int rating2, int suffix,
                                    const QStringList &nameRegisters)
{
    ModelLine::Parts parts;
    parts.pageSet = m_index;
    parts.name = RegisterText::chars(nameRegisters);
    parts.modules = modules;
    parts.rating1 = rating1;
    parts.rating2 = rating2;
    parts.modeCode = m_modeCode;
    parts.suffix = suffix;
    parts.agingAnswer = m_agingAnswer;
    ui->lblTitle->setText(ModelLine::text(parts));
}

void PageSysOverview::clearValues()
{
    ui->lblTitle->clear();
    BlankState::show({ui->lblOp_A, ui->lblOp_B, ui->lblOp_C, ui->label_BattAVal, ui->label_BattBVal, ui->wgt_A,
                      ui->wgt_A_2, ui->wgt_A_3, ui->progressVol_2, ui->progressVol, ui->progressBatt},
                     BlankState::kMark);
    // Without a reading the blank model line asks no self-aging question.
    m_modeCode = 0;
    m_agingAnswer = 0;
}

void PageSysOverview::askSelfAging()
{
    // This judges by the last reading, not by a fresh one. Only 0 counts as unanswered.
    if (m_agingAnswer != 0 || m_modeCode != ModelLine::kSelfAging)
        return;
    // The answer starts or refuses a test on the device: only a logged-in operator gives it.
    if (!CommandWrite::permitted(kAnyUser))
        return;
    const CommandWrite::Answer answer = CommandWrite::askText(word("strSelfAging") + QChar(0xFF1F));
    // A box nobody answered is no answer: the device keeps asking.
    if (answer == CommandWrite::Answer::SelfClosed)
        return;
    // The login may have ended while the box was open, so the permission is checked again just
    // before writing.
    if (!CommandWrite::permitted(kAnyUser))
        return;
    sendSelfAging(answer == CommandWrite::Answer::Ok);
}

void PageSysOverview::sendSelfAging(bool confirmed)
{
    // 1 confirms and 65535 refuses. m_agingAnswer is left alone; it changes with a later reading,
    // so until then another press asks again.
    const RequestRecord request = RequestRecord::write(QStringLiteral("20012"),
                                                       confirmed ? QStringLiteral("1") : QStringLiteral("65535"),
                                                       Tool::uniqueNumber());
    const CommandWrite::Outcome outcome = CommandWrite::write(request);
    if (outcome != CommandWrite::Outcome::Accepted)
        qWarning() << "self-aging answer" << request.value << "not accepted:" << int(outcome);
}

bool PageSysOverview::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == ui->lblTitle && e->type() == QEvent::MouseButtonPress) {
        askSelfAging();
        // The press is consumed even when no question was asked; other events take the normal
        // path.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void PageSysOverview::timerEvent(QTimerEvent *e)
{
    // The clock timer runs from construction on and is not stopped while the page is hidden.
    if (e->timerId() == m_clockTimerId)
        updateTime();
}
