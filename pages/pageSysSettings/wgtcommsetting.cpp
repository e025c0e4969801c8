/*
 * Shows and writes the settings of the two communication ports. Each showing starts one delayed
 * read; its reply fills the form in RecvDataSlot() and enables the button, which stays disabled
 * until then. A press turns the form into one comma-separated list through valueToWrite() and
 * passes it to CommandWrite for the question, the rights and the write. The addresses are typed on
 * the shared keypad, which the event filter opens when one of the two fields is released. Baud
 * rates are kept as word numbers, with m_baudWords linking list positions to them.
 */
#include "wgtcommsetting.h"

#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QPointer>
#include <QStandardItemModel>
#include <QTimer>

#include "Buzzer.h"
#include "CommunicateInterface.h"
#include "CustomEventType.h"
#include "appcontext.h"
#include "p_keyboard.h"
#include "RequestRecord.h"
#include "Tool.h"
#include "commandwrite.h"
#include "ui_wgtcommsetting.h"
#include "words.h"

namespace {

// Both lists name the same seven registers: 20031, 20033 to 20036, 20038 and 20039. Their order
// fixes the row numbers in RecvDataSlot() and the value order in valueToWrite(), so the lists,
// kRows and both methods must change together.
const QString kReadIds = QStringLiteral("20031,20033-20036,20038,20039");
const QString kWriteIds = QStringLiteral("20031,20033,20034,20035,20036,20038,20039");
constexpr int kRows = 7;
constexpr int kMinAddress = 1;
constexpr int kMaxAddress = 255;

// Device codes of the port settings.
constexpr int kRtu = 2289;
constexpr int kAscii = 2290;
// Written to the RS232 family register for RTU and ASCII alike, with the variant register telling
// them apart; for MEGA the family is kMega and the variant 0.
constexpr int kModbus = 2791;
constexpr int kMega = 3684;

// Positions in the RS232 protocol list.
enum { kMegaItem = 0, kRtuItem = 1, kAsciiItem = 2 };

// A device address as the keypad hint names it: digits only, 1 to 255. Anything else would
// make the device refuse the address row while it takes the other six.
bool isAddress(const QString &text)
{
    // Empty text parses as 0, which the lower bound rejects, but +5 would parse as 5; the digit
    // filter is there for such input.
    const int value = text.toInt();
    return Tool::Stringfilter(text, eStrfilterDigits) && value >= kMinAddress && value <= kMaxAddress;
}

// A missing or non-numeric value becomes 0. The index must be a valid row, so the reply has to
// pass accepts() with kRows first.
int rowValue(const QList<QMap<QString, QString> > &rows, int i)
{
    return rows.at(i).value(QStringLiteral("0")).toInt();
}

} // namespace

wgtcommsetting::wgtcommsetting(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::wgtcommsetting)
    , m_poll(this, [this] { requestData(); })
{
    initUi();
    m_dataRecv.setRecvType(DataRecv::eRecvData);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &wgtcommsetting::RecvDataSlot);
    connect(ui->btnOk, &QPushButton::clicked, this, &wgtcommsetting::onBtnOkClicked);
}

wgtcommsetting::~wgtcommsetting()
{
    delete ui;
}

void wgtcommsetting::initUi()
{
    ui->setupUi(this);

    QFont font = QApplication::font();
    font.setPixelSize(18);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->label, ui->label_2, ui->label_3, ui->lblBau, ui->lblProt,
                                                       ui->lbladdr, ui->btnOk, ui->lineEditAddr232,
                                                       ui->lineEditAddr485})
        w->setFont(font);

    m_lineEdits = {ui->lineEditAddr232, ui->lineEditAddr485};
    for (QLineEdit *edit : qAsConst(m_lineEdits))
        edit->installEventFilter(this);

    m_comboBoxes = {ui->comBoxPro232, ui->comBoxPro485, ui->cmboxBaudRate232, ui->cmboxBaudRate485};
    for (QComboBox *box : qAsConst(m_comboBoxes)) {
        auto *view = new QListView;
        box->setView(view);   // the list takes the view over
        view->setFont(font);
        box->setFont(font);
    }

    // A position here is also the position in both baud lists. showBaud(), baudToWrite() and
    // retranslateUi() rely on that, so reordering one without the other would write a wrong rate.
    m_baudWords = {2292, 407, 408, 409, 2293, 410};
    ui->cmboxBaudRate232->addItems(wordList(m_baudWords));
    ui->cmboxBaudRate485->addItems(wordList(m_baudWords));

    // Runs after the baud items are in, since rows added later would not get the 40 pixel height.
    for (QComboBox *box : qAsConst(m_comboBoxes)) {
        if (auto *model = qobject_cast<QStandardItemModel *>(box->model())) {
            for (int row = 0; row < model->rowCount(); ++row)
                model->item(row, 0)->setSizeHint(QSize(0, 40));
        }
        box->setFocusPolicy(Qt::NoFocus);
    }
    ui->btnOk->setFocusPolicy(Qt::NoFocus);
    // Nothing to write until a reply has shown what the device holds: the form's first
    // entries would turn the RS232 port to MEGA at the lowest rate.
    ui->btnOk->setEnabled(false);

    retranslateUi();
}

void wgtcommsetting::retranslateUi()
{
    ui->btnOk->setText(word("strSet"));
    ui->lblProt->setText(word("strProt"));
    ui->lblBau->setText(word("strBaudrate"));
    ui->lbladdr->setText(word("strAddress"));
    // The baud items follow the language; the selection is by position and stays.
    for (QComboBox *box : {ui->cmboxBaudRate232, ui->cmboxBaudRate485}) {
        for (int i = 0; i < m_baudWords.size() && i < box->count(); ++i)
            box->setItemText(i, word(m_baudWords.at(i)));
    }
}

QStringList wgtcommsetting::wordList(const QList<int> &words) const
{
    QStringList texts;
    for (int number : words)
        texts.append(word(number));
    return texts;
}

bool wgtcommsetting::event(QEvent *event)
{
    if (event->type() == QEvent::Type(eEventLanguage)) {
        retranslateUi();
        return true;
    }
    return QWidget::event(event);
}

void wgtcommsetting::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page is the timer's context object, so a page destroyed within the 100 ms is not called
    // back.
    QTimer::singleShot(100, Qt::PreciseTimer, this, &wgtcommsetting::requestData);
}

void wgtcommsetting::requestData()
{
    AppContext *context = AppContext::current();
    if (!context || !context->communicate)
        return;
    RequestRecord cmd = RequestRecord::read(kReadIds, m_poll.nextFrameId());
    context->communicate->sendCmdData(&cmd, &m_dataRecv);
}

// Rows come in the order of kReadIds: RS232 address, variant, baud and family, then address,
// variant and baud of the second port. A reply that accepts() turns down leaves the form and the
// button as they were.
void wgtcommsetting::RecvDataSlot(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId)
{
    Q_UNUSED(sts)
    if (!m_poll.accepts(frameId, newData.size(), kRows))
        return;

    ui->lineEditAddr232->setText(QString::number(rowValue(newData, 0)));
    showBaud(0, rowValue(newData, 2));
    {
        const QSignalBlocker block(ui->comBoxPro232);
        // The family is tested first: a MEGA port is written with variant 0, which would otherwise
        // show as ASCII.
        if (rowValue(newData, 3) == kMega)
            ui->comBoxPro232->setCurrentIndex(kMegaItem);
        else
            ui->comBoxPro232->setCurrentIndex(rowValue(newData, 1) == kRtu ? kRtuItem : kAsciiItem);
    }
    ui->lineEditAddr485->setText(QString::number(rowValue(newData, 4)));
    {
        const QSignalBlocker block(ui->comBoxPro485);
        ui->comBoxPro485->setCurrentIndex(rowValue(newData, 5) == kRtu ? 0 : 1);
    }
    showBaud(1, rowValue(newData, 6));
    ui->btnOk->setEnabled(true);
}

// Word number 409 selects position 3. For a number not in the list indexOf() gives -1, and
// m_readBaud still holds the number for baudToWrite().
void wgtcommsetting::showBaud(int port, int wordNumber)
{
    m_readBaud[port] = wordNumber;
    QComboBox *box = port == 0 ? ui->cmboxBaudRate232 : ui->cmboxBaudRate485;
    const QSignalBlocker block(box);
    // A number outside the list leaves no selection.
    box->setCurrentIndex(m_baudWords.indexOf(wordNumber));
}

int wgtcommsetting::baudToWrite(int port) const
{
    const QComboBox *box = port == 0 ? ui->cmboxBaudRate232 : ui->cmboxBaudRate485;
    const int i = box->currentIndex();
    return i >= 0 && i < m_baudWords.size() ? m_baudWords.at(i) : m_readBaud[port];
}

// The order is that of kWriteIds. RS232 on MEGA with address 1 and baud word 407, and the second
// port on RTU with address 2 and baud word 410, give 1,0,407,3684,2,2289,410.
QString wgtcommsetting::valueToWrite() const
{
    int variant232 = 0;
    int family232 = kMega;
    switch (ui->comBoxPro232->currentIndex()) {
    case kRtuItem:
        variant232 = kRtu;
        family232 = kModbus;
        break;
    case kAsciiItem:
        variant232 = kAscii;
        family232 = kModbus;
        break;
    // MEGA and an empty selection both keep the starting values, 0 and kMega.
    default:
        break;
    }
    const int variant485 = ui->comBoxPro485->currentIndex() == 1 ? kAscii : kRtu;
    const QList<int> values{ui->lineEditAddr232->text().toInt(), variant232, baudToWrite(0), family232,
                            ui->lineEditAddr485->text().toInt(), variant485, baudToWrite(1)};
    QStringList texts;
    for (int v : values)
        texts.append(QString::number(v));
    return texts.join(QLatin1Char(','));
}

void wgtcommsetting::onBtnOkClicked(bool clicked)
{
    Q_UNUSED(clicked)
    Buzzer::instance()->beep();
    // The slot is public, so a direct call could come before the first reply has enabled the
    // button.
    if (!ui->btnOk->isEnabled())
        return;
    // Built before the question appears, so a reply that refills the form meanwhile does not
    // change what is written.
    const RequestRecord cmd = RequestRecord::write(kWriteIds, valueToWrite(), Tool::uniqueNumber());
    const CommandWrite::Result result = CommandWrite::confirmAndWrite(QStringLiteral("strConfirm"), m_writeLevel, cmd);
    CommandWrite::report(result.outcome, "strSetSuc");
}

bool wgtcommsetting::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (event->type() != QEvent::MouseButtonRelease || !field)
        return QWidget::eventFilter(watched, event);
    // A read-only line edit beeps and swallows the release; a writable one outside m_lineEdits
    // beeps and leaves the event to the base class.
    Buzzer::instance()->beep();
    if (field->isReadOnly())
        return true;
    if (!m_lineEdits.contains(field))
        return QWidget::eventFilter(watched, event);
    openKeypad(field);
    return true;
}

void wgtcommsetting::openKeypad(QLineEdit *field)
{
    P_KeyBoard *keypad = P_KeyBoard::instance();
    // The field may be destroyed before the keypad sends its text; the guarded pointer is then
    // null and the text is dropped. Text that isAddress() rejects is dropped too, and the field
    // keeps its earlier address.
    const QPointer<QLineEdit> target(field);
    connect(keypad, &P_KeyBoard::sendInputBufferAreaText, keypad, [target](const QString &text) {
        if (target && isAddress(text))
            target->setText(text);
    }, Qt::DirectConnection);
    keypad->setShowPos(field->mapToGlobal(QPoint(0, 0)), field->width(), field->height());
    keypad->setEchoMode(QLineEdit::Normal);
    keypad->setPlaceholderText(QStringLiteral("%1-%2").arg(kMinAddress).arg(kMaxAddress));
    keypad->show();
}
