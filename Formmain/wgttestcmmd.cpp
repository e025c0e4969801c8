/*
 * One table of commands, filled in initUi, drives the page: the constructor connects its buttons,
 * retranslateUi and updateRights walk it for texts and visibility, and a click is matched against
 * it to find what to write. The clicks' writes and the poll's read share m_dataRecv, so
 * getSocketData is the slot for both and keeps just the replies whose frame id the poll accepts.
 * The mute picture changes in setMuteState alone, from a reply or directly after a tap on the
 * buzzer tile.
 */
#include "wgttestcmmd.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>

#include "CommunicateInterface.h"
#include "CustomEventType.h"
#include "RequestRecord.h"
#include "appcontext.h"
#include "commandwrite.h"
#include "formmain.h"
#include "ui_wgttestcmmd.h"
#include "words.h"

namespace {

// Also the threshold in updateRights: a command with level 1 or 2 would stay visible at every
// login and be checked only when clicked.
const int kMaintenanceLevel = 3;

} // namespace

wgtTestCmmd::wgtTestCmmd(int index, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::wgtTestCmmd)
    , m_poll(this, [this] { getVal(); })
    , m_index(index)
{
    // Must come first: it creates the buttons and fills m_commands, which the connects and
    // updateRights below walk.
    initUi();
    m_dataRecv.setRecvType(DataRecv::eRecvData);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &wgtTestCmmd::getSocketData);
    connect(ui->btnAlarm, &QPushButton::clicked, this, &wgtTestCmmd::onBtnClicked);
    for (const Command &cmd : qAsConst(m_commands))
        connect(cmd.button, &QPushButton::clicked, this, &wgtTestCmmd::onBtnClicked);
    updateRights();
}

wgtTestCmmd::~wgtTestCmmd()
{
    delete ui;
}

void wgtTestCmmd::initUi()
{
    ui->setupUi(this);
    // Built after setupUi, since the rows copy the widget pointers. The strings are literals, so
    // the raw pointers in Command stay valid. Ids and values are comma lists of equal length, as
    // in 20004,20013 with 65535,127.
    m_commands = {
        {ui->btn4, ui->lbl_INV, "strManualInversion", "20006", "1", 0},
        {ui->btn3, ui->lbl_Byp, "strManuXfeToByp", "20006", "255", 0},
        {ui->btnBypCancel, ui->lbl_BypCancel, "strEscManuXfeToByp", "20006", "2", 0},
        {ui->btn6, ui->lbl_BattHistoryDataClear, "strBattHisData", "20004", "65280", kMaintenanceLevel},
        {ui->btn7, ui->lbl_TimeClear, "strdustgauzetime", "20004", "51", kMaintenanceLevel},
        {ui->btn2, ui->lbl_FailClear, "strUpsFaultClr", "20003", "255", kMaintenanceLevel},
        {ui->btnHistClear, ui->lblHistClear, "strHisLogClr", "20004", "255", kMaintenanceLevel},
        {ui->btnFanRunTimeClear, ui->lblFanRunTimeClear, "str2437", "20004", "17", kMaintenanceLevel},
        {ui->btnWaveClear, ui->lblWaveClear, "strWaveformClear", "20004", "34", kMaintenanceLevel},
        {ui->btnRestorData, ui->lblRestorData, "strRestoreCabinetData", "20004", "68", kMaintenanceLevel},
        {ui->btnAllHisDataClear, ui->lblAllHisDataClear, "strClearAllHistData", "20004,20013", "65535,127",
         kMaintenanceLevel},
        {ui->btn5, ui->lbl_OFF, "strModOnOff", "20013", "32638", 0},
    };

    QFont font = QApplication::font();
    font.setPixelSize(18);
    ui->lbl_mute->setFont(font);
    ui->lbl6->setFont(font);
    ui->btnAlarm->setFocusPolicy(Qt::NoFocus);
    ui->btn7_2->setFocusPolicy(Qt::NoFocus);
    ui->btn4_2->setFocusPolicy(Qt::NoFocus);
    for (const Command &cmd : qAsConst(m_commands)) {
        cmd.label->setFont(font);
        cmd.button->setFocusPolicy(Qt::NoFocus);
    }
    // The module on/off command belongs to the first page set only.
    ui->btn5->setVisible(m_index == 0);
    ui->lbl_OFF->setVisible(m_index == 0);
    retranslateUi();
}

void wgtTestCmmd::retranslateUi()
{
    showMuteWord();
    for (const Command &cmd : qAsConst(m_commands))
        cmd.label->setText(word(cmd.wordKey));
}

void wgtTestCmmd::updateRights()
{
    const AppContext *context = AppContext::current();
    // Without a context the level is -1, which hides the clearing commands just as a low login
    // does.
    const int level = context ? context->user.auth : -1;
    for (const Command &cmd : qAsConst(m_commands)) {
        if (cmd.minLevel < kMaintenanceLevel)
            continue;
        cmd.button->setVisible(level >= kMaintenanceLevel);
        cmd.label->setVisible(level >= kMaintenanceLevel);
    }
}

void wgtTestCmmd::onBtnClicked()
{
    // Asked for each tile, the buzzer's included, before the rights are checked. The tile is then
    // found by comparing sender() with the table.
    if (!CommandWrite::confirmed())
        return;
    auto *button = qobject_cast<QPushButton *>(sender());
    if (button && button == ui->btnAlarm) {
        if (CommandWrite::permitted(0))
            toggleBuzzer();
        return;
    }
    for (const Command &cmd : qAsConst(m_commands)) {
        if (cmd.button != button)
            continue;
        if (CommandWrite::permitted(cmd.minLevel))
            CommandWrite::send(QString::fromLatin1(cmd.vIdList), QString::fromLatin1(cmd.value), &m_dataRecv);
        return;
    }
}

// Reads the state back from m_voiceOn after the call, so the tile changes without waiting for the
// next poll. With no main window it shows state 0.
void wgtTestCmmd::toggleBuzzer()
{
    FormMain::onVoice(-1);
    FormMain *context = FormMain::instance();
    setMuteState(context && context->m_voiceOn == 1 ? 1 : 0);
}

void wgtTestCmmd::getVal()
{
    const AppContext *context = AppContext::current();
    if (!context || !context->communicate)
        return;
    // The panel's own device (type 0) holds the maintenance state.
    RequestRecord cmd = RequestRecord::read(QStringLiteral("20032"), m_poll.nextFrameId(), 0);
    context->communicate->sendCmdData(&cmd, &m_dataRecv);
}

// The row count must be checked before first() is called, which needs a non-empty list.
void wgtTestCmmd::getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId)
{
    Q_UNUSED(sts)
    if (!m_poll.accepts(frameId, newData.size(), 1))
        return;
    // A value that is not a number counts as 0.
    setMuteState(int(newData.first().value(QStringLiteral("0")).toUInt()));
}

void wgtTestCmmd::setMuteState(int state)
{
    // Set from every reply: the picture's style sheet is parsed and polished only on a change.
    state = state == 0 ? 0 : 1;
    // The start value -1 equals neither 0 nor 1, so the first state always gets drawn. A reply of
    // 255 has become 1 by here and changes nothing on a muted tile.
    if (state == m_muteState)
        return;
    m_muteState = state;
    ui->btnAlarm->setStyleSheet(state == 0 ? QStringLiteral("border-image: url(:/image/Cancelthemute.png);")
                                           : QStringLiteral("border-image: url(:/image/Cancelthemute_2.png);"));
    showMuteWord();
}

// Kept apart from setMuteState because a language change needs the new text without a new state.
// While the state is still -1 the text is the one for muted.
void wgtTestCmmd::showMuteWord()
{
    ui->lbl_mute->setText(word(m_muteState == 0 ? "strESCMute" : "strMute"));
}

bool wgtTestCmmd::event(QEvent *e)
{
    if (e->type() == QEvent::Type(eEventLanguage)) {
        retranslateUi();
        return true;
    }
    if (e->type() == QEvent::Type(eEventLogin)) {
        updateRights();
        return true;
    }
    return QWidget::event(e);
}

void wgtTestCmmd::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    m_poll.shown();
}

void wgtTestCmmd::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    // With no reads while hidden, the tile keeps its last state until the page is shown again.
    m_poll.hidden();
}
