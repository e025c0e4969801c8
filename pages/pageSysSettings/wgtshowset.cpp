/*
 * Shows and sets the device's model, company, serial number and clock, sends module commands, and
 * exports or imports settings as a workbook. Four readers share one receiver, and getSocketData()
 * gives each reply to the reader that accepts its frame number. Register writes ask the user first
 * and test the rights both before and after the question, because the event loop keeps running
 * while a box is open and the login may change. The export reads values into m_cfgItems and then
 * saves them; the import checks the whole workbook before it sends anything.
 */
#include "wgtshowset.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QListView>
#include <QTimer>

#include "CommunicateInterface.h"
#include "CustomEventType.h"
#include "ProtocolInterface.h"
#include "RequestRecord.h"
#include "appcontext.h"
#include "commandwrite.h"
#include "configworkbook.h"
#include "exportfiledialog.h"
#include "identitycodec.h"
#include "pagegroup.h"
#include "paratext.h"
#include "registertext.h"
#include "ui_wgtshowset.h"
#include "wgtmsgbox_h.h"
#include "words.h"

namespace {

// Five model registers followed by eight company registers make the 13 rows of one reply. The id
// ranges in getVal() and in the two write slots have to keep these lengths.
constexpr int kModelRegisters = 5;
constexpr int kCompanyRegisters = 8;
constexpr int kModelAndCompanyRows = kModelRegisters + kCompanyRegisters;
constexpr int kSerialRows = 3;
constexpr int kWorkbookLevel = 2;     // the workbook row is for levels above it
constexpr int kRefusedRowsShown = 5;

const char kLineEditStyle[] =
    "QLineEdit:enabled{color: #000000;background-color:#F5F5F5;border-radius:5px;border:2px solid #DADADA;}"
    "QLineEdit:disabled{color: #000000;background-color:#D8D8DB;border-radius:5px;border:2px solid #F5F5F5;}";

const char *const kComboRules[] = {
    "QComboBox{background-color:#F5F5F5; border-radius:5px;border:2px solid #DADADA;color: #000000;}",
    "QComboBox:!enabled{background-color:#D8D8DB; border-radius:5px;border:2px solid #F5F5F5;color: #000000;}",
    "QComboBox QAbstractItemView{outline: 0px;}",
    "QComboBox QAbstractItemView::item{border: 0px solid lightGray; selection-background-color: rgb(45, 214, 218); selection-color:#FFFFFF;}",
    "QComboBox::down-arrow{image:url(:/image/down_Arrow_2.png);}",
    "QComboBox::drop-down{subcontrol-origin: padding; subcontrol-position: center right;border-left-width: 0px;border-left-color: gray;border-left-style: solid;border: 0px lightgray; width: 22px; height: 48px;}",
    "QListView{background-color:#F5F5F5;border-radius:5px; border: 1px solid #DADADA;color: #8D9099;}",
    "QListView::item:focus{background-color:#2DAC3A;;color: #FFFFFF;border-radius:5px; border: 0px solid rgb(33, 59, 106);outline: none;}",
    "QScrollBar:vertical {background-color:#EBECEB;;width:30px;margin:30 0 30 0px;}",
    "QScrollBar::handle:vertical{background-color:#6BAF63;; width:10px; height: 20px ; }",
    "QScrollBar::add-line:vertical {background:rgb(255,255,255, 50);height:30px;subcontrol-position:bottom;subcontrol-origin:margin;}",
    "QScrollBar::sub-line:vertical {background:rgb(255,255,255, 50);height:30px;subcontrol-position:top;subcontrol-origin:margin;}",
    "QScrollBar::down-arrow:vertical {width:15px;height:12px; border-image:url(:/image/down_Arrow.png);}",
    "QScrollBar::up-arrow:vertical {width:15px;height:12px;border-image:url(:/image/up_Arrow_3.png);}",
    "QScrollBar::add-page:vertical {background:rgb(255,255,255, 20);}",
    "QScrollBar::sub-page:vertical {background:rgb(255,255,255, 20);}",
};

// The module commands: fixed texts in every language, and their codes.
const struct {
    // Stored as UTF-8 and decoded with fromUtf8(); the code beside it is plain ASCII and stays
    // text, so its leading zero survives.
    const char *text;
    const char *code;
} kCommands[] = {
    {"关整流", "09"}, {"开整流", "01"}, {"关逆变", "02"},
    {"开逆变", "03"}, {"清除风扇运行时间", "04"}, {"清除电容工作时间", "05"},
    {"清除故障锁存波形", "06"}, {"清除模块整流校准值", "07"}, {"清除模块逆变校准值", "08"},
};

// Joins the rules with runs of spaces, 40 after the rules at positions 0, 1 and 3 and 39 after the
// others, with none after the last. Space between rules has no meaning in a style sheet, so a rule
// can be added without touching the widths.
QString comboStyle()
{
    QString style;
    const int count = int(sizeof kComboRules / sizeof kComboRules[0]);
    for (int i = 0; i < count; ++i) {
        style += QString::fromUtf8(kComboRules[i]);
        if (i == count - 1)
            break;
        style += QString(i == 0 || i == 1 || i == 3 ? 40 : 39, QLatin1Char(' '));
    }
    return style;
}

// A row without the key gives an empty string, which toUInt() in getSocketData() turns into 0.
QString value(const QMap<QString, QString> &row)
{
    return row.value(QStringLiteral("0"));
}

// Stops at the end of the reply, so the result can be shorter than count. With first 5 and count 8
// it takes rows 5 to 12, the company part of the model reply.
QStringList values(const QList<QMap<QString, QString> > &rows, int first, int count)
{
    QStringList found;
    for (int i = first; i < first + count && i < rows.size(); ++i)
        found.append(value(rows.at(i)));
    return found;
}

void inform(const QString &text)
{
    WgtMsgBox_H box(text, eMsgInfo, AppContext::dialogParent());
    box.exec();
}

// Without a context the level is -1, which fails both the workbook test and the group test in
// visibleGroups().
int currentLevel()
{
    AppContext *context = AppContext::current();
    return context ? context->user.auth : -1;
}

// Keeps the message box small: rows 2 to 8 become "2, 3, 4, 5, 6, …", while exactly five rows are
// shown without the mark.
QString rowList(const QList<int> &rows)
{
    QStringList shown;
    for (int i = 0; i < rows.size() && i < kRefusedRowsShown; ++i)
        shown.append(QString::number(rows.at(i)));
    if (rows.size() > kRefusedRowsShown)
        shown.append(QStringLiteral("…"));
    return shown.join(QStringLiteral(", "));
}

QString countLine(const char *key, const QString &count)
{
    return word(key) + QStringLiteral(": ") + count;
}

} // namespace

// Only the model reader gets a callback, and its getVal() also sends the module and serial
// requests where the index calls for them. The other readers just number their requests and
// recognise the replies.
wgtShowSet::wgtShowSet(int index, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::wgtShowSet)
    , m_index(index)
    , m_modelRead(this, [this] { getVal(); })
    , m_snRead(this, nullptr)
    , m_moduleRead(this, nullptr)
    , m_exportRead(this, nullptr)
{
    ui->setupUi(this);
    initUi();
    m_dataRecv.setRecvType(DataRecv::eRecvData);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &wgtShowSet::getSocketData);
    auto *clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &wgtShowSet::showClock);
    clock->start(1000);
    // The timer first fires after a second; this call keeps the time field from being blank until
    // then.
    showClock();
    connect(ui->btnSetTime, &QPushButton::clicked, this, &wgtShowSet::updateCurrentTime);
    connect(ui->btnSnSet, &QPushButton::clicked, this, &wgtShowSet::onBtnSnSet);
}

wgtShowSet::~wgtShowSet() = default;

void wgtShowSet::initUi()
{
    QFont font = QApplication::font();
    font.setPixelSize(18);
    const QList<QWidget *> sized{ui->label, ui->lineEdit, ui->lineTime, ui->lineEditSN,
                                 ui->lblCurCompany, ui->lblcompanyName, ui->lblCurCompanyVal,
                                 ui->label_3, ui->label_2, ui->lblMode, ui->lblAction, ui->lblCurSN,
                                 ui->lblSNSet, ui->lblCurSNVal, ui->btnSnSet, ui->lblCurTime,
                                 ui->btnSetTime, ui->pushButton_3, ui->pushButton_2, ui->pushButton,
                                 ui->btnSet, ui->btnSetCmd};
    for (QWidget *widget : sized)
        widget->setFont(font);

    const QString lineStyle = QString::fromLatin1(kLineEditStyle);
    for (QWidget *edit : {ui->lineEdit, ui->lineEditCompany, ui->lineTime, ui->lineEditSN})
        edit->setStyleSheet(lineStyle);

    const QString style = comboStyle();
    for (QComboBox *combo : {ui->comboBoxAction, ui->comboBoxModeId}) {
        combo->setFont(font);
        auto *view = new QListView(combo);
        view->setFont(font);
        combo->setView(view);
        combo->setStyleSheet(style);
    }

    // The list position is the key under which on_btnSetCmd_clicked() finds the code, so entries
    // must be added to the box and to m_cmdCodes in the same order.
    for (int i = 0; i < int(sizeof kCommands / sizeof kCommands[0]); ++i) {
        ui->comboBoxAction->addItem(QString::fromUtf8(kCommands[i].text));
        ui->comboBoxAction->setItemData(i, QSize(0, 45), Qt::SizeHintRole);
        m_cmdCodes.insert(i, QString::fromLatin1(kCommands[i].code));
    }

    updateRights();
    // Index 0 is also the one index for which getVal() asks for the module mask.
    ui->widget_6->setVisible(m_index == 0);
    ui->widget_5->setVisible(true);
    retranslateUi();
}

void wgtShowSet::retranslateUi()
{
    ui->label->setText(word("strModelSet"));
    ui->label_3->setText(word("strCurModel"));
    ui->pushButton->setText(word("strSet"));
    ui->lblcompanyName->setText(word("strCompanySet"));
    ui->lblCurCompany->setText(word("strCurCompany"));
    ui->btnSet->setText(word("strSet"));
    ui->lblCurTime->setText(word("strCurDatetime"));
    ui->btnSetTime->setText(word("strSyncLocal"));
    ui->pushButton_3->setText(word("strInputCfg"));
    ui->pushButton_2->setText(word("strOutputCfg"));
}

// The program starts logged out, so the workbook row follows every login and logout.
void wgtShowSet::updateRights()
{
    ui->widget_4->setVisible(currentLevel() > kWorkbookLevel);
}

// Hiding the row is not enough on its own: the level can drop while a dialog is open, so the
// import asks this again after its question.
bool wgtShowSet::mayUseWorkbook() const
{
    return currentLevel() > kWorkbookLevel;
}

void wgtShowSet::showClock()
{
    ui->lineTime->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));
}

// Sends nothing when there is no context or no link, and tells the caller nothing. The export
// notices it because m_exportAnswered stays false. The request is copied because sendCmdData()
// takes a pointer to a non-const record.
void wgtShowSet::send(const RequestRecord &request)
{
    AppContext *context = AppContext::current();
    if (!context || !context->communicate)
        return;
    RequestRecord cmd = request;
    context->communicate->sendCmdData(&cmd, &m_dataRecv);
}

void wgtShowSet::getVal()
{
    if (m_index == 0)
        getModuleMask();
    if (m_index == 0 || m_index == 1)
        getSnVal();
    // The two blocks start at different registers but are both 13 long and laid out alike, so
    // getSocketData() can split either one without knowing which was read.
    const QString ids = modelAndCompanySets() ? QStringLiteral("20050-20062") : QStringLiteral("20062-20074");
    send(RequestRecord::read(ids, m_modelRead.nextFrameId()));
}

void wgtShowSet::getModuleMask()
{
    send(RequestRecord::read(QStringLiteral("10017"), m_moduleRead.nextFrameId()));
}

void wgtShowSet::getSnVal()
{
    send(RequestRecord::read(QStringLiteral("20075,20076,20077"), m_snRead.nextFrameId()));
}

// The readers are tried one after another and the first to accept the frame takes the reply; a
// reply that none accepts changes nothing. In the model reply rows 0 to 4 are the model and rows 5
// to 12 the company.
void wgtShowSet::getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId)
{
    Q_UNUSED(sts)
    const int rows = newData.size();
    if (m_modelRead.accepts(frameId, rows, kModelAndCompanyRows)) {
        ui->label_2->setText(RegisterText::shown(RegisterText::chars(values(newData, 0, kModelRegisters))));
        ui->lblCurCompanyVal->setText(
            RegisterText::shown(RegisterText::chars(values(newData, kModelRegisters, kCompanyRegisters))));
    } else if (m_exportRead.accepts(frameId, rows)) {
        // Answered and complete are kept apart: a reply of the wrong length counts as an answer
        // but fills in no values. Values are assigned by position, so m_cfgItems must keep the
        // order in which its ids were requested.
        m_exportAnswered = true;
        m_exportComplete = rows == m_cfgItems.size();
        for (int i = 0; m_exportComplete && i < rows; ++i)
            m_cfgItems[i].value = value(newData.at(i));
    } else if (m_moduleRead.accepts(frameId, rows, 1)) {
        updateModuleList(value(newData.first()).toUInt());
    } else if (m_snRead.accepts(frameId, rows, kSerialRows)) {
        // When no text can be made from the registers, the serial number shown last stays.
        const QString serial = IdentityCodec::serialText(values(newData, 0, kSerialRows));
        if (!serial.isEmpty())
            ui->lblCurSNVal->setText(serial);
    }
}

void wgtShowSet::updateModuleList(uint mask)
{
    const QStringList modules = IdentityCodec::moduleList(mask);
    // An unchanged list returns here, so the box is not emptied and refilled by each reply while
    // the operator may be using it.
    if (modules == m_moduleList)
        return;
    m_moduleList = modules;
    const QSignalBlocker blocker(ui->comboBoxModeId);
    // Must be read before clear(), which drops the current text. If that module has gone, the box
    // stays on the first entry, which Qt selects when an empty list is filled.
    const QString current = ui->comboBoxModeId->currentText();
    ui->comboBoxModeId->clear();
    ui->comboBoxModeId->addItems(m_moduleList);
    // The operator's choice stays while its module is still there.
    const int kept = m_moduleList.indexOf(current);
    if (kept >= 0)
        ui->comboBoxModeId->setCurrentIndex(kept);
}

// The first rights test spares the user a pointless question; the second covers a logout while the
// question was open. False means not permitted, not confirmed or not accepted, and the callers
// then keep the typed text.
bool wgtShowSet::confirmAndWrite(const QString &questionKey, const RequestRecord &request, const char *successKey)
{
    if (!CommandWrite::permitted(m_writeLevel))
        return false;
    if (CommandWrite::ask(questionKey) != CommandWrite::Answer::Ok || !CommandWrite::permitted(m_writeLevel))
        return false;
    return writeRegisters(request, successKey);
}

// Waits for the replies, reduces them to one outcome and reports it, so callers show no message of
// their own. It does not test the rights; both callers do that just before.
bool wgtShowSet::writeRegisters(const RequestRecord &request, const char *successKey)
{
    // Each register goes to the device on its own: success only when it accepted them all.
    const CommandWrite::Outcome outcome = CommandWrite::overall(CommandWrite::writeAndAwait(request, "strWriting"));
    CommandWrite::report(outcome, successKey);
    return outcome == CommandWrite::Outcome::Accepted;
}

// The number of registers must match the ids: five for a model, eight for a company. The values
// are computed before the question is shown, so the text written is the one present at the press.
bool wgtShowSet::writeText(const QString &text, const QString &ids, int registers)
{
    const QString registerValues = RegisterText::registers(text, registers).join(QLatin1Char(','));
    return confirmAndWrite(QStringLiteral("strConfirm"), RequestRecord::write(ids, registerValues, 0), "strChgSuc");
}

// Qt connects a slot named like this to its button in setupUi(), so renaming either one alone
// breaks the link without a compile error. The field is cleared after an accepted write; otherwise
// the text stays for another try.
void wgtShowSet::on_pushButton_clicked()
{
    if (ui->lineEdit->text().isEmpty())
        return;
    if (writeText(ui->lineEdit->text(),
                  modelAndCompanySets() ? QStringLiteral("20050-20054") : QStringLiteral("20062-20066"),
                  kModelRegisters))
        ui->lineEdit->clear();
}

// Both ranges hold eight registers, and each follows directly on the model range used by
// on_pushButton_clicked().
void wgtShowSet::on_btnSet_clicked()
{
    if (ui->lineEditCompany->text().isEmpty())
        return;
    if (writeText(ui->lineEditCompany->text(),
                  modelAndCompanySets() ? QStringLiteral("20055-20062") : QStringLiteral("20067-20074"),
                  kCompanyRegisters))
        ui->lineEditCompany->clear();
}

void wgtShowSet::onBtnSnSet()
{
    // Checked before the question, so the user is not asked to confirm a number that cannot be
    // written; an empty result means the text is no valid serial number.
    const QString registerValues = IdentityCodec::serialRegisters(ui->lineEditSN->text());
    if (registerValues.isEmpty()) {
        inform(word("strSnInvalid"));
        return;
    }
    if (confirmAndWrite(QStringLiteral("strConfirm"),
                        RequestRecord::write(QStringLiteral("20075,20076,20077"), registerValues, 0), "strChgSuc"))
        ui->lineEditSN->clear();
}

// Repeats the steps of confirmAndWrite() instead of calling it, because that method takes a
// finished request and the clock value must not exist before the answer.
void wgtShowSet::updateCurrentTime()
{
    if (!CommandWrite::permitted(m_writeLevel))
        return;
    if (CommandWrite::ask(QStringLiteral("strConfirm")) != CommandWrite::Answer::Ok
        || !CommandWrite::permitted(m_writeLevel))
        return;
    // The time of the OK, not of the press: the box may stay open a while.
    const QString clock = IdentityCodec::clockValue(QDateTime::currentDateTime());
    writeRegisters(RequestRecord::write(QStringLiteral("20024-20029"), clock, 0), "strMpltSuc");
}

void wgtShowSet::on_btnSetCmd_clicked()
{
    if (!CommandWrite::permitted(m_writeLevel))
        return;
    // The module chosen at the press; polling goes on while the box is open, so a refilled
    // list must not send the command to another module, nor to one that has left.
    const QString module = ui->comboBoxModeId->currentText();
    // With no action selected the index is -1 and the lookup gives an empty code. Like the module,
    // the code is taken at the press, so it belongs to the same choice.
    const QString code = m_cmdCodes.value(ui->comboBoxAction->currentIndex());
    if (CommandWrite::ask(QStringLiteral("strConfirmOp")) != CommandWrite::Answer::Ok
        || !CommandWrite::permitted(m_writeLevel))
        return;
    // Tested after the question against the list as it is now: if module 3 was chosen and a reply
    // has since removed it, nothing is sent.
    if (module.isEmpty() || !m_moduleList.contains(module)) {
        inform(word("strNoModule"));
        return;
    }
    const int command = IdentityCodec::moduleCommandValue(module.toInt(), code);
    CommandWrite::report(CommandWrite::write(RequestRecord::write(QStringLiteral("20013"), QString::number(command), 0)),
                         "strSetSuc");
}

// Keeps the groups whose f9 is not above the user's level: level 2 keeps 0, 1 and 2. The separate
// test for a negative level keeps the list empty when there is no context, whatever f9 holds.
// Export and import both start from this list, so neither reaches beyond it.
QList<GroupStruct> wgtShowSet::visibleGroups() const
{
    const int level = currentLevel();
    QList<GroupStruct> visible;
    for (const GroupStruct &group : PageGroup::settingsGroups(m_index)) {
        if (level >= 0 && group.f9 <= level)
            visible.append(group);
    }
    return visible;
}

// Collects the items the user may see, asks for a file, reads the registers and saves. An answer
// that is missing or incomplete ends in the failure message, and save() is then not called.
void wgtShowSet::on_pushButton_2_clicked()
{
    if (!mayUseWorkbook())
        return;
    const QVector<CfgItemStruct> items = ConfigWorkbook::items(visibleGroups());
    if (items.isEmpty()) {
        inform(word("strExportFail"));
        return;
    }
    const QString chosen = ExportFileDialog::chooseSaveFile(this, QStringLiteral("upsCfg"));
    if (chosen.isEmpty())
        return;
    m_exportFile = chosen;
    // Has to be set before the request goes out, as getSocketData() compares the reply's length
    // with it and writes the values into it.
    m_cfgItems = items;
    QList<qint32> ids;
    for (const CfgItemStruct &item : qAsConst(m_cfgItems))
        ids.append(item.vId);
    // Cleared before sending, or the result of an earlier export could pass for this one. They are
    // read directly after send(), so the reply has to be delivered within that call.
    m_exportAnswered = false;
    m_exportComplete = false;
    send(RequestRecord::read(ParaText::foldIds(ids), m_exportRead.nextFrameId()));
    const bool saved = m_exportAnswered && m_exportComplete && ConfigWorkbook::save(m_cfgItems, m_exportFile);
    inform(word(saved ? "strOutputCfgSuccess" : "strExportFail"));
}

// Nothing is sent unless the plan is good and holds at least one id, so a workbook with bad rows
// is turned down as a whole. After that each register is accepted or refused on its own, and the
// closing message lists the rows that did not go through.
void wgtShowSet::on_pushButton_3_clicked()
{
    if (!mayUseWorkbook())
        return;
    const QList<GroupStruct> groups = visibleGroups();
    if (groups.isEmpty()) {
        inform(word("strInputCfgFail"));
        return;
    }
    const QString file = ExportFileDialog::chooseOpenFile(this);
    if (file.isEmpty())
        return;
    const ConfigWorkbook::Import plan = ConfigWorkbook::read(file, groups);
    if (!plan.good() || plan.ids.isEmpty()) {
        QStringList lines{word("strInputCfgFail")};
        // The reason depends on how far reading came: without the sheet the unread text is shown,
        // with no refused rows the number of rows read, and otherwise the first five refused rows
        // with their reasons.
        if (!plan.sheetFound)
            lines.append(plan.unread);
        else if (plan.refusedRows.isEmpty())
            lines.append(countLine("strInputCfgRows", QString::number(plan.rowsRead)));
        for (int i = 0; i < plan.refusedRows.size() && i < kRefusedRowsShown; ++i)
            lines.append(ConfigWorkbook::rowText(plan.refusedRows.at(i), plan.refusedWhy.at(i)));
        if (plan.refusedRows.size() > kRefusedRowsShown)
            lines.append(QStringLiteral("…"));
        inform(lines.join(QLatin1Char('\n')));
        return;
    }
    const QStringList summary{countLine("strInputCfgWrite", QString::number(plan.ids.size())),
                              countLine("strInputCfgSkipped", QString::number(plan.skipped)),
                              word("strConfirm")};
    // Two rights are tested again after the question: the write level of the page and the level
    // needed for the workbook.
    if (CommandWrite::askText(summary.join(QLatin1Char('\n'))) != CommandWrite::Answer::Ok
        || !CommandWrite::permitted(m_writeLevel) || !mayUseWorkbook())
        return;

    // Ids, values and rows are parallel lists: position i in each belongs to the same setting, and
    // the outcomes are matched to the rows by that position as well.
    const QVector<CommandWrite::Outcome> outcomes = CommandWrite::writeAndAwait(
        RequestRecord::write(plan.ids.join(QLatin1Char(',')), plan.values.join(QLatin1Char(',')), 0),
        "strCfgWriting");
    QList<int> refused;
    QList<int> unanswered;
    for (int i = 0; i < plan.rows.size(); ++i) {
        // If fewer outcomes than rows come back, the remaining rows count as unanswered instead of
        // being read past the end.
        const CommandWrite::Outcome outcome = outcomes.value(i, CommandWrite::Outcome::NoReply);
        if (outcome == CommandWrite::Outcome::Refused)
            refused.append(plan.rows.at(i));
        else if (outcome != CommandWrite::Outcome::Accepted)
            unanswered.append(plan.rows.at(i));
    }
    // Whatever was neither refused nor unanswered was accepted: 10 rows with 2 refused and 1
    // unanswered show as "7 / 10". The success word needs both lists empty.
    const int accepted = plan.rows.size() - refused.size() - unanswered.size();
    QStringList lines{word(refused.isEmpty() && unanswered.isEmpty() ? "strInputCfgSuccess" : "strInputCfgFail"),
                      countLine("strCfgAccepted", QStringLiteral("%1 / %2").arg(accepted).arg(plan.rows.size()))};
    if (!refused.isEmpty())
        lines.append(countLine("strInputCfgRefused", rowList(refused)));
    if (!unanswered.isEmpty())
        lines.append(countLine("strCfgUnanswered", rowList(unanswered)));
    inform(lines.join(QLatin1Char('\n')));
}

bool wgtShowSet::event(QEvent *event)
{
    // The cast to int lets the application's own event numbers serve as case labels beside Qt's
    // types.
    switch (int(event->type())) {
    case eEventLanguage:
        retranslateUi();
        return true;
    case eEventLogin:
        updateRights();
        return true;
    default:
        return QWidget::event(event);
    }
}

void wgtShowSet::showEvent(QShowEvent *event)
{
    // The first values come with the next tick of the shared timer.
    m_modelRead.shown(false);
    QWidget::showEvent(event);
}

// Counterpart of showEvent(). The model reader alone needs it, since its callback sends the module
// and serial requests and the export is started by a button.
void wgtShowSet::hideEvent(QHideEvent *event)
{
    m_modelRead.hidden();
    QWidget::hideEvent(event);
}
