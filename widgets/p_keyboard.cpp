/*
 * Collects an entry from on-screen keys in one input line and hands it to whoever connected the
 * signal. An opener fetches the instance, connects, places the keypad, sets a hint and shows it.
 * The keys edit the line; Enter sends its text, while cancelling closes without sending. Both ways
 * drop the connections and the hint, so the next opener starts afresh.
 */
#include "p_keyboard.h"

#include <QKeyEvent>

#include "Utilities.h"
#include "ui_p_keyboard.h"

P_KeyBoard *g_keyBoard = nullptr;

P_KeyBoard::P_KeyBoard(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , ui(new Ui_P_KeyBoard)
{
    ui->setupUi(this);
    setModal(true);
    init();
    setFixedSize(290, 325);
    QFont font = ui->lineEdit->font();
    font.setPixelSize(18);
    ui->lineEdit->setFont(font);
}

P_KeyBoard::~P_KeyBoard()
{
    delete ui;
}

P_KeyBoard *P_KeyBoard::instance()
{
    if (!g_keyBoard)
        g_keyBoard = new P_KeyBoard(nullptr);
    return g_keyBoard;
}

void P_KeyBoard::init()
{
    const QList<QPair<QPushButton *, void (P_KeyBoard::*)()>> keys = {
        {ui->pushButton_Zero, &P_KeyBoard::zeroBtnClicked},
        {ui->pushButton_One, &P_KeyBoard::oneBtnClicked},
        {ui->pushButton_Two, &P_KeyBoard::twoBtnClicked},
        {ui->pushButton_Three, &P_KeyBoard::threeBtnClicked},
        {ui->pushButton_Four, &P_KeyBoard::fourBtnClicked},
        {ui->pushButton_Five, &P_KeyBoard::fiveBtnClicked},
        {ui->pushButton_Six, &P_KeyBoard::sixBtnClicked},
        {ui->pushButton_Seven, &P_KeyBoard::sevenBtnClicked},
        {ui->pushButton_Eight, &P_KeyBoard::eightBtnClicked},
        {ui->pushButton_Nine, &P_KeyBoard::nineBtnClicked},
        {ui->pushButton_Minus, &P_KeyBoard::MinusBtnClicked},
        {ui->pushButton_Point, &P_KeyBoard::PointBtnClicked},
        {ui->pushButton_Clear, &P_KeyBoard::clearClicked},
        {ui->pushButton_space, &P_KeyBoard::onBtnSpaceClicked},
        {ui->pushButton_Enter, &P_KeyBoard::EnterBtnClicked},
    };
    // UniqueConnection lets init(), a public slot, run again without a key then typing its digit
    // twice.
    for (const auto &key : keys)
        connect(key.first, &QPushButton::clicked, this, key.second, Qt::UniqueConnection);
    // The cancel key is connected by its name in setupUi.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setFocusPolicy(Qt::NoFocus);
}

void P_KeyBoard::setShowPos(QPoint pos, int w, int h)
{
    int screenWidth = 0;
    int screenHeight = 0;
    getScreenSize(&screenWidth, &screenHeight);
    // The keypad goes to the lower right of the field and flips to the other side where it would
    // reach the screen edge. With a screen 1024 wide and a field 154 wide at x 700, 854 + 290
    // passes the edge, so x becomes 700 - 290 = 410. Where the other side has no room either, the
    // coordinate is 0.
    int x = pos.x() + w;
    if (x + width() >= screenWidth)
        x = pos.x() > width() ? pos.x() - width() : 0;
    int y = pos.y() + h;
    if (y + height() >= screenHeight)
        y = pos.y() > height() ? pos.y() - height() : 0;
    move(x, y);
    ui->lineEdit->clear();
}

void P_KeyBoard::setEchoMode(QLineEdit::EchoMode mode)
{
    ui->lineEdit->setEchoMode(mode);
}

void P_KeyBoard::setPlaceholderText(const QString &text)
{
    ui->lineEdit->setPlaceholderText(text);
}

void P_KeyBoard::setText(const QString &text)
{
    ui->lineEdit->clear();
    ui->lineEdit->setText(text);
}

void P_KeyBoard::placeNear(int x, int y)
{
    int screenWidth = 0;
    int screenHeight = 0;
    getScreenSize(&screenWidth, &screenHeight);
    // For a point on the screen the keypad starts 30 pixels to its right, with no check against
    // the right edge.
    const int left = x <= screenWidth - 1 ? x + 30 : x - width() - 10;
    // On a screen 600 high the keypad, 325 high, has its top at y while y is below 275. From y 325
    // on it ends at y, so 400 gives 75. Between the two neither fits and it moves up by 150: 300
    // gives 150.
    int top = y - 150;
    if (y < screenHeight - height())
        top = y;
    else if (y >= height())
        top = y - height();
    move(left, top);
}

void P_KeyBoard::zeroBtnClicked() { digit('0'); }
void P_KeyBoard::oneBtnClicked() { digit('1'); }
void P_KeyBoard::twoBtnClicked() { digit('2'); }
void P_KeyBoard::threeBtnClicked() { digit('3'); }
void P_KeyBoard::fourBtnClicked() { digit('4'); }
void P_KeyBoard::fiveBtnClicked() { digit('5'); }
void P_KeyBoard::sixBtnClicked() { digit('6'); }
void P_KeyBoard::sevenBtnClicked() { digit('7'); }
void P_KeyBoard::eightBtnClicked() { digit('8'); }
void P_KeyBoard::nineBtnClicked() { digit('9'); }

void P_KeyBoard::digit(char d)
{
    // Only the very first key after the keypad was built replaces what the line holds.
    if (m_firstKeyDone) {
        // insert works at the cursor and replaces a selection, so a digit can also go into the
        // middle of the entry.
        ui->lineEdit->insert(QString(QLatin1Char(d)));
    } else {
        ui->lineEdit->setText(QString(QLatin1Char(d)));
        m_firstKeyDone = true;
    }
    refocus();
}

void P_KeyBoard::MinusBtnClicked()
{
    if (m_firstKeyDone) {
        const QString text = ui->lineEdit->text();
        // The key toggles the sign wherever the cursor stands: "12" becomes "-12" and then "12"
        // again.
        ui->lineEdit->setText(text.startsWith(QLatin1Char('-')) ? text.mid(1) : QLatin1Char('-') + text);
    } else {
        ui->lineEdit->setText(QStringLiteral("-"));
        m_firstKeyDone = true;
    }
    refocus();
}

void P_KeyBoard::PointBtnClicked()
{
    if (m_firstKeyDone) {
        ui->lineEdit->insert(QStringLiteral("."));
    } else {
        ui->lineEdit->selectAll();
        m_firstKeyDone = true;
    }
    refocus();
}

void P_KeyBoard::clearClicked()
{
    ui->lineEdit->backspace();
    refocus();
}

void P_KeyBoard::onBtnSpaceClicked()
{
    ui->lineEdit->insert(QStringLiteral(" "));
    refocus();
}

void P_KeyBoard::EnterBtnClicked()
{
    // The text is kept first because the line is cleared before the signal goes out.
    m_text = ui->lineEdit->text();
    // A lone "-" changes the dialog result but is still sent, as is an empty line, so the receiver
    // has to judge the text itself.
    done(m_text == QLatin1String("-") ? QDialog::Rejected : QDialog::Accepted);
    ui->lineEdit->clear();
    emit sendInputBufferAreaText(m_text);
    // Comes after the emit, or nobody would get the text. A receiver that reopened the keypad
    // directly would lose its new connection here and be closed below; LineEditExt therefore
    // reopens it from a zero timer.
    dropReceivers();
    ui->lineEdit->setPlaceholderText(QString());
    close();
}

void P_KeyBoard::on_pushButton_Cancel_clicked()
{
    reject();
}

void P_KeyBoard::reject()
{
    dropReceivers();
    // An opener without a range sets no hint, so one left here would show up for the wrong field.
    ui->lineEdit->setPlaceholderText(QString());
    QDialog::reject();
}

void P_KeyBoard::keyPressEvent(QKeyEvent *event)
{
    // Arrives here when the focused child leaves the key unhandled; the click then takes the same
    // path as a tap.
    if (event->key() == Qt::Key_Minus)
        ui->pushButton_Minus->click();
    QDialog::keyPressEvent(event);
}

void P_KeyBoard::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void P_KeyBoard::showEvent(QShowEvent *event)
{
    // Every opening starts empty: a cancelled entry must not reach the next field.
    ui->lineEdit->clear();
    QDialog::showEvent(event);
}

void P_KeyBoard::refocus()
{
    // This focus reason does not select the text, as a Tab reason would, so the next digit is
    // added instead of replacing the entry.
    ui->lineEdit->setFocus(Qt::OtherFocusReason);
}

void P_KeyBoard::dropReceivers()
{
    // The only signal users connect; the next opener connects anew.
    disconnect(this, &P_KeyBoard::sendInputBufferAreaText, nullptr, nullptr);
}
