/*
 * Clicks and device replies leave the bar through static function pointers, while logo, text and
 * icon come in through setters. Button clicks reach onButtonClick, which picks the callback by
 * sender, and eventFilter turns a mouse release on a flag into a language number. On each poll
 * tick requestData reads 20011 and getSocketData hands the value to the voice callback; the icon
 * itself changes only when setVoiceIcon is called.
 */
#include "wgttitlebarext.h"

#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyleOption>

#include "Buzzer.h"
#include "CommunicateInterface.h"
#include "RequestRecord.h"
#include "appcontext.h"
#include "ui_wgttitlebarext.h"

QString wgttitlebarext::s_logoPath;
// Null until installed, and tested before each call, so a control without a callback does nothing.
// Plain pointers cannot capture an object: the target has to be a free or static function. Being
// static, they are shared by all bars and can be set before one exists.
wgttitlebarext::IntCallback wgttitlebarext::s_voiceCallback = nullptr;
wgttitlebarext::IntCallback wgttitlebarext::s_languageCallback = nullptr;
wgttitlebarext::Callback wgttitlebarext::s_loginCallback = nullptr;
wgttitlebarext::Callback wgttitlebarext::s_closeCallback = nullptr;
wgttitlebarext::Callback wgttitlebarext::s_minCallback = nullptr;

wgttitlebarext::wgttitlebarext(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::wgttitlebarext)
    , m_poll(this, [this] { requestData(); })
{
    ui->setupUi(this);
    QFont font = ui->lblMsg->font();
    font.setPixelSize(15);
    ui->lblMsg->setFont(font);
    // A QLabel has no clicked signal, so the flags' mouse events are caught in eventFilter.
    ui->lblCn->installEventFilter(this);
    ui->lblEn->installEventFilter(this);

    m_dataRecv.setRecvType(DataRecv::eRecvData);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &wgttitlebarext::getSocketData);
    // The mute state follows the device for the whole run, not only while the bar is shown:
    // connected once here and never taken off; the first read comes with the first tick.
    m_poll.shown(false);

    for (QPushButton *button : {ui->btnMute, ui->btnLogin, ui->btnClose, ui->btnMin})
        connect(button, &QPushButton::clicked, this, &wgttitlebarext::onButtonClick);
    connect(ui->btnHelp, &QPushButton::clicked, this, &wgttitlebarext::showAbout);
}

wgttitlebarext::~wgttitlebarext()
{
    // Frees only the structure of pointers; the widgets are children of the bar and go with it.
    delete ui;
}

// Only stores the path: a bar already on screen keeps its picture until its next showEvent.
void wgttitlebarext::setLogoPath(const QString &path)
{
    s_logoPath = path;
}

void wgttitlebarext::setWelcomeText(const QString &text)
{
    m_welcomeText = text;
    ui->lblMsg->setText(text);
}

void wgttitlebarext::setVoiceIcon(const QString &path)
{
    // Called on every poll tick: a new QIcon would decode the picture and fill the pixmap
    // cache again each time.
    if (path == m_voiceIcon)
        return;
    m_voiceIcon = path;
    // An icon is built at the first use of its path and never dropped, so the set of paths has to
    // stay small.
    auto icon = m_voiceIcons.find(path);
    if (icon == m_voiceIcons.end())
        icon = m_voiceIcons.insert(path, QIcon(path));
    ui->btnMute->setIcon(*icon);
}

void wgttitlebarext::setVoiceCallback(IntCallback callback)
{
    s_voiceCallback = callback;
}

void wgttitlebarext::setLanguageCallback(IntCallback callback)
{
    s_languageCallback = callback;
}

void wgttitlebarext::setLoginCallback(Callback callback)
{
    s_loginCallback = callback;
}

void wgttitlebarext::setCloseCallback(Callback callback)
{
    s_closeCallback = callback;
}

void wgttitlebarext::setMinCallback(Callback callback)
{
    s_minCallback = callback;
}

QString wgttitlebarext::aboutText()
{
    // The first arg fills %1 and the second %2, so the text ends in 2.0.0.3.
    return QStringLiteral("Orvane version %1.%2").arg(QStringLiteral("2.0.0")).arg(3);
}

void wgttitlebarext::onButtonClick()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    // Sounds before the callback runs, and also when none is installed. The help button is
    // connected straight to showAbout and does not pass here.
    Buzzer::instance()->beep();
    if (button == ui->btnLogin) {
        if (s_loginCallback)
            s_loginCallback();
    } else if (button == ui->btnMute) {
        // A press passes -1, where getSocketData passes the device's value through the same
        // callback.
        if (s_voiceCallback)
            s_voiceCallback(-1);
    } else if (button == ui->btnClose) {
        if (s_closeCallback)
            s_closeCallback();
    } else if (button == ui->btnMin) {
        if (s_minCallback)
            s_minCallback();
    }
}

void wgttitlebarext::showAbout()
{
    // Blocks here until the box is closed, but its own event loop keeps timers and polling
    // running.
    QMessageBox::information(this, tr("about Orvane"), aboutText(), QMessageBox::Ok);
}

void wgttitlebarext::requestData()
{
    const AppContext *context = AppContext::current();
    if (!context || !context->communicate)
        return;
    RequestRecord record = RequestRecord::read(QStringLiteral("20011"), m_poll.nextFrameId());
    context->communicate->sendCmdData(&record, &m_dataRecv);
}

void wgttitlebarext::getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId)
{
    Q_UNUSED(sts)
    if (!m_poll.accepts(frameId, newData.size(), 1))
        return;
    // A missing or non-numeric value reads as 0. The callback runs for every accepted reply,
    // changed or not.
    const uint state = newData.first().value(QStringLiteral("0")).toUInt();
    if (s_voiceCallback)
        s_voiceCallback(int(state));
}

bool wgttitlebarext::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel *>(watched)) {
        // 0 stands for neither flag; such an event goes on to the base class, while a flag's
        // release is consumed. The mouse button is not looked at, so any of them selects the
        // language.
        int id = 0;
        if (watched == ui->lblCn)
            id = 2;
        else if (watched == ui->lblEn)
            id = 1;
        if (id != 0) {
            if (s_languageCallback)
                s_languageCallback(id);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void wgttitlebarext::paintEvent(QPaintEvent *event)
{
    // A plain QWidget subclass paints no style-sheet background unless asked to.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}

void wgttitlebarext::showEvent(QShowEvent *event)
{
    // Loaded again on every show. An empty path leaves the label as it is, while an unreadable
    // file clears it. A 200 x 100 picture in an 80 x 80 label would become 80 x 40.
    if (!s_logoPath.isEmpty()) {
        const QPixmap logo(s_logoPath);
        ui->lblLogo->setPixmap(logo.isNull() ? QPixmap()
                                             : logo.scaled(ui->lblLogo->size(), Qt::KeepAspectRatio,
                                                           Qt::SmoothTransformation));
    }
    QWidget::showEvent(event);
}
